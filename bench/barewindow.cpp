// tarvel-bench-window: the floor of starting a window, a bare Qt Widgets program that
// shows a window of the main window's size holding a label and a line edit with text.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(537, 513);
    auto *label = new QLabel(QStringLiteral("Form name:"), &window);
    label->move(16, 16);
    auto *edit = new QLineEdit(QStringLiteral("Contact form"), &window);
    edit->setGeometry(16, 40, 200, 21);
    window.show();
    return app.exec();
}
