// runtime-bench calls N            CallFunction round trips a second
// runtime-bench firstframe FILE.flv milliseconds from the Movie put to the
//                                   first decoded frame of FILE
#include "ControlLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Calls(flash::Control& control, long count)
{
    control.setMovie(BENCH_MOVIE);
    const std::string request =
        "<invoke name=\"add\" returntype=\"xml\"><arguments><number>2</number>"
        "<number>3</number></arguments></invoke>";
    QElapsedTimer clock;
    clock.start();
    for (long i = 0; i < count; ++i) {
        if (control.CallFunction(request) != "<number>5</number>")
            return 1;
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("%.0f\n", static_cast<double>(count) / seconds);
    return 0;
}

int FirstFrame(flash::Control& control, const std::string& file)
{
    QEventLoop loop;
    bool shown = false;
    QObject::connect(&control, &flash::Control::FSCommand, &loop,
                     [&](const std::string& command, const std::string&) {
                         if (command == "firstFrame") {
                             shown = true;
                             loop.quit();
                         }
                     });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    control.setMovie(BENCH_MOVIE);
    control.widget()->show();
    std::string escaped;
    for (char c : file)
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    control.CallFunction("<invoke name=\"play\"><arguments><string>" + escaped +
                         "</string></arguments></invoke>");
    loop.exec();
    if (!shown)
        return 1;
    std::printf("%.2f\n", static_cast<double>(clock.nsecsElapsed()) / 1e6);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc != 3) {
        std::fprintf(stderr, "usage: runtime-bench (calls N | firstframe FILE)\n");
        return 2;
    }
    auto control = flash::CreateControl();
    if (!control) {
        std::fprintf(stderr, "runtime-bench: no movie runtime\n");
        return 1;
    }
    try {
        if (std::strcmp(argv[1], "calls") == 0)
            return Calls(*control, std::stol(argv[2]));
        if (std::strcmp(argv[1], "firstframe") == 0)
            return FirstFrame(*control, argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "runtime-bench: %s\n", e.what());
        return 1;
    }
    return 2;
}
