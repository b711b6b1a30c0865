#include "PlayerMovie.h"

#include "ControlLoader.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>
#include <QWidget>

#include <cctype>
#include <cstdlib>

namespace playertest {

namespace {

std::string Invoke(const std::string& name, const std::string& arguments = {})
{
    if (arguments.empty())
        return "<invoke name=\"" + name + "\"></invoke>";
    return "<invoke name=\"" + name + "\"><arguments>" + arguments + "</arguments></invoke>";
}

std::string Number(int n)
{
    return "<number>" + std::to_string(n) + "</number>";
}

// Text arguments are escaped as the host escapes them: & and < only.
std::string String(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return "<string>" + out + "</string>";
}

} // namespace

int LeadingInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        value = value * 10 + (text[i++] - '0');
    return static_cast<int>(negative ? -value : value);
}

int ReadNumberAnswer(const std::string& answer)
{
    std::size_t gt = answer.find('>');
    return LeadingInt(gt == std::string::npos ? answer : answer.substr(gt + 1));
}

static std::string ValueText(const std::string& answer)
{
    std::size_t gt = answer.find('>');
    std::size_t lt = answer.rfind('<');
    if (gt == std::string::npos || lt == std::string::npos || lt < gt)
        return {};
    return answer.substr(gt + 1, lt - gt - 1);
}

int ReadValueAnswer(const std::string& answer)
{
    return LeadingInt(ValueText(answer));
}

double ValueAnswerAsDouble(const std::string& answer)
{
    return std::atof(ValueText(answer).c_str());
}

void PlayerMovie::SetUp()
{
    m_control = flash::CreateControl();
    ASSERT_TRUE(m_control) << "no runtime in " << flash::ControlPluginFolder().toStdString();
    QObject::connect(m_control.get(), &flash::Control::FSCommand,
                     [this](const std::string& name, const std::string& args) {
                         m_commands.push_back({name, args});
                     });
    QWidget* view = m_control->widget();
    view->resize(330, 306);
    view->show();
    m_control->setMovie(PLAYER_MOVIE);
    auto* quick = qobject_cast<QQuickWidget*>(view);
    if (!quick)
        quick = view->findChild<QQuickWidget*>();
    ASSERT_TRUE(quick);
    m_root = quick->rootObject();
    ASSERT_TRUE(m_root);
    QObject::connect(m_root, SIGNAL(enterFrame()), &m_frames, SLOT(onFrame()));
}

void PlayerMovie::TearDown()
{
    m_control.reset();
    QCoreApplication::processEvents();
}

std::string PlayerMovie::Call(const std::string& request)
{
    return m_control->CallFunction(request);
}

std::string PlayerMovie::OpenFLV(const std::string& path)
{
    return Call(Invoke("OpenFLV", String(path)));
}
std::string PlayerMovie::PausePlay()
{
    return Call(Invoke("PausePlay"));
}
std::string PlayerMovie::ResetLayout()
{
    return Call(Invoke("ResetLayout"));
}
std::string PlayerMovie::MovieSeeking(int seconds)
{
    return Call(Invoke("MovieSeeking", Number(seconds)));
}
std::string PlayerMovie::Mute()
{
    return Call(Invoke("Mute"));
}
std::string PlayerMovie::VolumeChanging(const std::string& step)
{
    return Call(Invoke("VolumeChanging", String(step)));
}
std::string PlayerMovie::VolumeChanging(int volume)
{
    return Call(Invoke("VolumeChanging", Number(volume)));
}
int PlayerMovie::ptInRect(int x, int y)
{
    return ReadNumberAnswer(Call(Invoke("ptInRect", Number(x) + Number(y))));
}
std::string PlayerMovie::SetWindowActive(int flag)
{
    return Call(Invoke("SetWindowActive", Number(flag)));
}
std::string PlayerMovie::SetZoomRate(int rate)
{
    return Call(Invoke("SetZoomRate", Number(rate)));
}
std::string PlayerMovie::onAppMessage(const std::string& message)
{
    return Call(Invoke("onAppMessage", String(message)));
}

std::string PlayerMovie::Get(const std::string& name)
{
    return m_control->GetVariable(name);
}
void PlayerMovie::Set(const std::string& name, const std::string& value)
{
    m_control->SetVariable(name, value);
}
int PlayerMovie::GetInt(const std::string& name)
{
    return LeadingInt(Get(name));
}

void PlayerMovie::Resize(int width, int height)
{
    m_control->widget()->resize(width, height);
    RunUntil([&] { return m_root->width() == width && m_root->height() == height; }, 2000);
    QCoreApplication::processEvents();
}

bool PlayerMovie::RunUntil(const std::function<bool()>& done, int ms)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    tick.start(2);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

void PlayerMovie::RunFrames(int n)
{
    const int until = m_frames.frames + n;
    // Generous: a loaded machine slows the clock, it never speeds it up.
    RunUntil([&] { return m_frames.frames >= until; }, n * 200 + 2000);
    EXPECT_GE(m_frames.frames, until) << "the frame clock stalled";
}

bool PlayerMovie::WaitForCommand(const std::string& name, int ms, std::string* args)
{
    bool got = RunUntil([&] { return !ArgsOf(name).empty(); }, ms);
    if (got && args)
        *args = ArgsOf(name).back();
    return got;
}

void PlayerMovie::OpenAndWaitForPicture(const std::string& path)
{
    ClearCommands();
    OpenFLV(path);
    ASSERT_TRUE(WaitForCommand("onDimension", 15000)) << path;
    // The zoom request follows on the same frame.
    ASSERT_TRUE(WaitForCommand("SetZoom", 2000));
}

static void SendMouse(QWidget* w, QEvent::Type type, QPointF p, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, p, w->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
    QCoreApplication::processEvents();
}

void PlayerMovie::MouseMove(QPointF p)
{
    SendMouse(m_control->widget(), QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
}
void PlayerMovie::MousePress(QPointF p)
{
    SendMouse(m_control->widget(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}
void PlayerMovie::MouseRelease(QPointF p)
{
    SendMouse(m_control->widget(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}
void PlayerMovie::SendDrag(QPointF p)
{
    SendMouse(m_control->widget(), QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
void PlayerMovie::Click(QPointF p)
{
    MouseMove(p);
    MousePress(p);
    MouseRelease(p);
}

QPointF PlayerMovie::CentreOf(const char* objectName)
{
    QQuickItem* item = Item(objectName);
    if (!item) {
        ADD_FAILURE() << "no item " << objectName;
        return {};
    }
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

QQuickItem* PlayerMovie::Item(const char* objectName)
{
    return m_root->findChild<QQuickItem*>(objectName);
}

QObject* PlayerMovie::Object(const char* objectName)
{
    return m_root->findChild<QObject*>(objectName);
}

std::string PlayerMovie::StateOf(const char* objectName)
{
    QObject* o = Object(objectName);
    return o ? o->property("state").toString().toStdString() : std::string("<missing>");
}

bool PlayerMovie::PointerHidden()
{
    QWidget* w = m_control->widget();
    return w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::BlankCursor;
}

std::vector<std::string> PlayerMovie::ArgsOf(const std::string& name) const
{
    std::vector<std::string> out;
    for (const Command& c : m_commands)
        if (c.name == name)
            out.push_back(c.args);
    return out;
}

std::vector<std::string> PlayerMovie::Names() const
{
    std::vector<std::string> out;
    for (const Command& c : m_commands)
        out.push_back(c.name);
    return out;
}

std::string PlayerMovie::Dump() const
{
    std::string out;
    for (const Command& c : m_commands)
        out += c.name + "\t" + c.args + "\n";
    return out;
}

} // namespace playertest
