/*
 * Answers HTTP requests on the loopback interface from a table of prepared replies, including
 * broken, slow and silent ones. A test fills the table with set(), calls listen() and then builds
 * its URL from address(), as the port is known only after that. Each new connection goes through
 * accept() to serve(), which gathers bytes until the request header is complete, logs the path and
 * replies. Everything runs on Qt signals, so the thread's event loop must be running.
 */
#pragma once

// A minimal HTTP/1.1 server on 127.0.0.1 for the downloader's tests: fixed answers per path,
// one request per connection, every requested path logged. Given a TLS configuration it serves
// HTTPS instead.

#include <QHash>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

class TestHttpServer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        // Announce the full length but send only the first `sendOnly` bytes, then hang up.
        qsizetype sendOnly = -1;
        // Accept the request and never answer.
        bool hang = false;
        // Send the body one byte each this many milliseconds (0: at once).
        int trickleMs = 0;
    };

    explicit TestHttpServer(QObject *parent = nullptr, const QSslConfiguration &tls = {})
        : QObject(parent)
    {
        // A null configuration selects plain TCP. Both kinds are held as QTcpServer, so the rest
        // of the class does not differ between HTTP and HTTPS.
        if (tls.isNull()) {
            m_server = std::make_unique<QTcpServer>();
        } else {
            auto server = std::make_unique<QSslServer>();
            server->setSslConfiguration(tls);
            m_server = std::move(server);
        }
        connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
                &TestHttpServer::accept);
    }

    // Port 0 lets the system pick a free port, so tests running side by side do not collide.
    bool listen() { return m_server->listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server->serverPort(); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

    void set(const QString &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    void clear()
    {
        m_answers.clear();
        m_requests.clear();
    }
    QStringList requests() const { return m_requests; }

private:
    void accept()
    {
        // Several connections may be waiting by the time the signal is handled, so the queue is
        // drained.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serve(socket); });
        }
    }

    void serve(QTcpSocket *socket)
    {
        // A header can arrive in pieces, so the bytes are kept per socket until the blank line
        // that ends it.
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        // "GET /a HTTP/1.1" splits into three parts, the second being the path "/a". This must
        // come before the remove() below, which leaves the pending reference dangling.
        const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
        m_pending.remove(socket);
        const QString path =
            requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
        m_requests << path;

        const auto found = m_answers.constFind(path);
        const Answer answer =
            found != m_answers.constEnd() ? *found : Answer{404, "not here", -1, false};
        // The path is already logged and the socket stays open, so the client waits until it gives
        // up.
        if (answer.hang)
            return;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) +
                           (answer.status == 200   ? " OK"
                            : answer.status == 404 ? " Not Found"
                                                   : " Error") +
                           "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                           QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        // The header goes out at once, then one byte per tick, and the tick after the last byte
        // closes. With 3 bytes and 10 ms, they leave at about 10, 20 and 30 ms and the close
        // follows at 40. The timer is a child of the socket and ends with it.
        if (answer.trickleMs > 0) {
            socket->write(reply);
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket,
                    [socket, body = answer.body, sent = 0]() mutable {
                        if (sent < body.size())
                            socket->write(body.mid(sent++, 1));
                        else
                            socket->disconnectFromHost();
                    });
            timer->start(answer.trickleMs);
            return;
        }
        // Content-Length above gives the full size: with a 10-byte body and sendOnly 4, the client
        // is promised 10 bytes and gets 4. Zero sends the header alone.
        reply += answer.sendOnly >= 0 ? answer.body.left(answer.sendOnly) : answer.body;
        socket->write(reply);
        // Qt first sends what is still buffered, then closes.
        socket->disconnectFromHost();
    }

    std::unique_ptr<QTcpServer> m_server;
    QHash<QString, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QStringList m_requests;
};
