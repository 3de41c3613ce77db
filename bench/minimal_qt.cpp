// The yardstick for Velmora's start-up and idle figures: the least a Qt Widgets program does
// to show a minimised window and wait in its event loop.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(240, 80);
    window.showMinimized();
    return app.exec();
}
