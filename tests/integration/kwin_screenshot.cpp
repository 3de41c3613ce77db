// KWin's own screenshot of its whole workspace in device pixels, as a program of its own for
// the integration suite: KWin writes the picture into a pipe the caller hands it over the
// session bus, which the tools at hand (dbus-send, gdbus) cannot do.
//   velmora_kwin_screenshot OUT.png     (exit 0 when the picture was written)
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusArgument>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return 1;
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                       QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureWorkspace"));
    // Device pixels, each output at its own scale.
    const QVariantMap options{{QStringLiteral("native-resolution"), true}};
    message.setArguments({options, QVariant::fromValue(QDBusUnixFileDescriptor(pipeEnds[1]))});
    ::close(pipeEnds[1]);
    // KWin answers with the picture's size once it has it, and writes it into the pipe from
    // a thread of its own, so the answer does not wait for the pipe to be read.
    const QDBusMessage answer = QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(answer.errorName()), qPrintable(answer.errorMessage()));
        return 1;
    }
    const QVariantMap results = qdbus_cast<QVariantMap>(answer.arguments().first());
    const int width = results.value(QStringLiteral("width")).toInt();
    const int height = results.value(QStringLiteral("height")).toInt();
    const int stride = results.value(QStringLiteral("stride")).toInt();
    const auto format = QImage::Format(results.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || stride <= 0) {
        std::fprintf(stderr, "a picture of %dx%d, stride %d\n", width, height, stride);
        return 1;
    }
    // The sent message still holds a copy of the writing end, so the picture is read by its
    // size rather than to the pipe's end.
    QByteArray data(qsizetype(stride) * height, Qt::Uninitialized);
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t read = ::read(pipeEnds[0], data.data() + done, std::size_t(data.size() - done));
        if (read <= 0) {
            std::fprintf(stderr, "the pipe ended after %lld of %lld bytes\n", static_cast<long long>(done),
                         static_cast<long long>(data.size()));
            return 1;
        }
        done += read;
    }
    ::close(pipeEnds[0]);
    const QImage picture(reinterpret_cast<const uchar*>(data.constData()), width, height, stride, format);
    return picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
