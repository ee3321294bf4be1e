// The File element of the modern page: its input with the hint of what it takes, its
// checks (done by tarvel_check_upload in function.php, with the extensions and content types
// of the model's uploadTypes table written into the page), its accepted value (the file's
// description), and how the thank-you view and the mail list it. Keeping the file is the
// storage call's (storage.cpp, tarvel_store_with_uploads).

#include "modern.h"

#include "model/inputrules.h"

using namespace Qt::StringLiterals;

namespace tarvel::page::modern {

namespace {

// clang-format off
// The browser cannot keep a chosen file when the form comes back: the hint below the error
// says how large a file may be and of which types, and the note above it, shown only then,
// that the file has to be chosen again.
const Template field(R"(
<div class="field">
<label for="«id»">«caption:html»«required mark»</label>
<div>
<?php tarvel_error($errors, "«id»"); ?>
<?php $again = tarvel_upload_sent($shown["«tag»"] ?? null); ?>
)");
const Template chooseFileAgain(R"(<?php if ($again) { ?><p class="hint" id="«id»-again">«message:html»</p><?php } ?>)");
const Template hint(R"(<p class="hint" id="«id»-hint"><?php echo tarvel_html(tarvel_upload_hint(«max size», "«accept:php»", "«text uploadHint:php»", "«text uploadHintAny:php»", "«decimal point:php»")); ?></p>)");
const Template input(R"(<input type="file" id="«id»" name="«tag»"«required»<?php echo tarvel_upload_described($errors, "«id»", $again); ?>>)");
const Template inputWithAccept(R"(<input type="file" id="«id»" name="«tag»" accept="«accept:html»"«required»<?php echo tarvel_upload_described($errors, "«id»", $again); ?>>)");
const Template fieldEnd(R"(
</div>
</div>
)");

const Template checkOpening(R"(        $upload = tarvel_check_upload($submitted["«tag»"], «max size», array()");
const Template checkType(R"(            "«extension:php»" => "«content types:php»",)");
const Template checkClosing(R"(        ));)");
const Template requiredCheck(R"(        if ($upload === "noFile") $errors["«id»"] = "«message:php»";)");
const Template fileTooLarge(R"(        if ($upload === "fileTooLarge") $errors["«id»"] = str_replace("{max}", tarvel_size_text(«max size», "«decimal point:php»"), "«message:php»");)");
const Template fileTooLargeForServer(R"(        if ($upload === "fileTooLargeForServer") $errors["«id»"] = str_replace("{max}", tarvel_size_text(tarvel_upload_server_limit(), "«decimal point:php»"), "«message:php»");)");
const Template fileType(R"(        if ($upload === "fileType") $errors["«id»"] = "«message:php»";)");
const Template notReceived(R"(        if ($upload === "notReceived") $errors["«id»"] = "«message:php»";)");
// clang-format on

// The values an upload's lines add to the element's: its size limit and its extensions.
struct UploadValues
{
    QString maxSize;
    QString accept;

    explicit UploadValues(const FormElement &element)
        : maxSize(QString::number(element.own().maxSize > 0 ? element.own().maxSize : defaultMaxUploadSize)),
          accept(element.own().accept.join(u','))
    {
    }
    Values on(Values values) const
    {
        values[std::size_t(Value::MaxSize)] = maxSize;
        values[std::size_t(Value::Accept)] = accept;
        return values;
    }
};

} // namespace

// clang-format off
const Template submittedUpload(R"(        "«tag»" => tarvel_upload("«tag»"),)");
const Template acceptedUpload(R"(                "«tag»" => tarvel_accepted_upload($submitted["«tag»"]),)");
const Template listedUpload(R"(                array("«caption:php»", tarvel_upload_text($accepted["«tag»"], "«decimal point:php»")),)");
const Template mailedUpload(R"(                    array("«caption:php»", tarvel_upload_text($accepted["«tag»"], "«decimal point:php»")),)");
// clang-format on

bool hasUpload(const ElementList &elements)
{
    for (const FormElement &element : elements) {
        if (element.kind == ElementKind::File)
            return true;
    }
    return false;
}

void writeUploadField(Writer &out, const ModernElements &elements, qsizetype i,
                      const Values &values)
{
    const FormElement &element = elements.at(i);
    const UploadValues upload(element);
    Values all = upload.on(values);
    out.write(field, all);
    const QString again = elements.fieldError(i, PageText::ChooseFileAgain);
    all[std::size_t(Value::Message)] = again;
    out.write(chooseFileAgain, all);
    out.write(hint, all);
    out.write(element.own().accept.isEmpty() ? input : inputWithAccept, all);
    out.write(fieldEnd);
}

void writeUploadCheck(Writer &out, const ModernElements &elements, qsizetype i,
                      const Values &values)
{
    const FormElement &element = elements.at(i);
    const UploadValues upload(element);
    Values all = upload.on(values);
    out.write(checkOpening, all);
    // The content types of each accepted extension, from the one table the form file's
    // reader checks "accept" against; none accepts any file.
    for (const QString &extension : element.own().accept) {
        const UploadType *type = uploadTypeOf(extension);
        if (!type)
            continue; // refused when the form was read
        all[std::size_t(Value::Extension)] = type->extension;
        all[std::size_t(Value::ContentTypes)] = type->contentTypes;
        out.write(checkType, all);
    }
    out.write(checkClosing);
    // Each refusal in the page's words; a size's {max} is filled in as the page runs, for
    // the server's limit is known only there.
    const auto refuse = [&](const Template &check, PageText text) {
        const QString message = elements.fieldError(i, text);
        all[std::size_t(Value::Message)] = message;
        out.write(check, all);
    };
    if (element.required)
        refuse(requiredCheck, PageText::Empty);
    refuse(fileTooLarge, PageText::FileTooLarge);
    refuse(fileTooLargeForServer, PageText::FileTooLargeForServer);
    refuse(fileType, PageText::FileType);
    refuse(notReceived, PageText::FieldError);
}

void writeUploadAttachments(Writer &out, const ModernElements &elements)
{
    static const Template opening(
        R"(                "attachments" => tarvel_upload_attachments(array()");
    static const Template attachment(R"(                    $accepted["«tag»"],)");
    static const Template closing(R"(                )),)");
    bool any = false;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (elements.at(i).kind != ElementKind::File || !elements.layout(i).firstOfField)
            continue;
        if (!any)
            out.write(opening);
        any = true;
        out.write(attachment, elements.values(i));
    }
    if (any)
        out.write(closing);
}

} // namespace tarvel::page::modern
