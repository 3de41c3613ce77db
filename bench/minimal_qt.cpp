// The yardstick for Velmora's start-up, idle and memory figures: the least a Qt Widgets
// program does to show a minimised window with a button, tick a one-second timer and wait in
// its event loop.
#include <QApplication>
#include <QPushButton>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPushButton window(QStringLiteral("NEXT"));
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(240, 80);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1000);
    window.showMinimized();
    return app.exec();
}
