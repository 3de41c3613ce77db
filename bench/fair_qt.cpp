// The fair yardstick for Velmora's start-up, idle and memory figures: the least a Qt Widgets
// program does to show what Velmora shows, in the same font. A main window with the three
// Japanese menus over one push button, in VL Gothic 10 pt, laid out, a one-second timer,
// minimised, waiting in its event loop.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

int main(int argc, char** argv) {
    // The menu bar stays in the window, as Velmora keeps it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("VL Gothic"), 10));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("壁紙"));
    for (const char* title : {"ﾌｧｲﾙ(&F)", "壁紙(&W)", "ﾍﾙﾌﾟ(&H)"}) window.menuBar()->addMenu(QString::fromUtf8(title));
    auto* button = new QPushButton(QStringLiteral("CLICK HERE FOR 次の壁紙 NEXT"));
    window.setCentralWidget(button);
    window.resize(320, 120);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1000);
    window.showMinimized();
    return app.exec();
}
