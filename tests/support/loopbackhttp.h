/*
 * Sends one blocking HTTP request over a plain POSIX socket and hands back the status code and
 * body. The GET and POST helpers both go through the same request function, POST first turning its
 * fields into an encoded body. Failures are not reported separately: a refused URL, a failed
 * connection or an answer without complete headers all leave the status at 0 and the body empty.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <utility>

namespace tarvel::test {

struct HttpReply
{
    int status = 0; // 0: no answer
    QByteArray body;
};

// One HTTP/1.0 request to 127.0.0.1 (the only host a test talks to), read to its end with a
// ten-second limit per read and at most 4 MiB.
inline HttpReply httpRequest(const QUrl &url, const QByteArray &method, const QByteArray &body = {})
{
    HttpReply reply;
    if (url.scheme() != u"http" || url.host() != u"127.0.0.1" || url.port() <= 0)
        return reply;
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return reply;
    timeval timeout{10, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(url.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket);
        return reply;
    }
    QByteArray request =
        method + ' ' + url.path(QUrl::FullyEncoded).toLatin1() + " HTTP/1.0\r\nHost: 127.0.0.1\r\n";
    if (!body.isEmpty())
        request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\n";
    request += "\r\n" + body;
    qsizetype sent = 0;
    while (sent < request.size()) {
        const ssize_t n =
            ::write(socket, request.constData() + sent, size_t(request.size() - sent));
        if (n <= 0)
            break;
        sent += n;
    }
    QByteArray answer;
    char buffer[16384];
    ssize_t n = 0;
    // The server closing the connection gives 0 and a timeout gives -1; either ends the loop, and
    // what has arrived by then is still parsed.
    while (answer.size() < 4 * 1024 * 1024 && (n = ::read(socket, buffer, sizeof buffer)) > 0)
        answer.append(buffer, n);
    ::close(socket);

    const qsizetype headerEnd = answer.indexOf("\r\n\r\n");
    // "HTTP/1.0 404 Not Found" splits into four parts, the second being the code.
    const QList<QByteArray> statusLine = answer.left(answer.indexOf("\r\n")).split(' ');
    if (headerEnd < 0 || statusLine.size() < 2)
        return reply;
    reply.status = statusLine.at(1).toInt();
    reply.body = answer.mid(headerEnd + 4);
    return reply;
}

inline HttpReply httpGet(const QUrl &url)
{
    return httpRequest(url, "GET");
}

// A form submission, the fields urlencoded.
inline HttpReply httpPost(const QUrl &url, const QList<std::pair<QString, QString>> &fields)
{
    QUrlQuery query;
    // Encoding each part first keeps delimiters inside it from splitting the form: "a+b&c" goes
    // out as "a%2Bb%26c", while a bare "+" would be decoded as a space.
    for (const auto &[name, value] : fields)
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(name)),
                           QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return httpRequest(url, "POST", query.query(QUrl::FullyEncoded).toLatin1());
}

} // namespace tarvel::test
