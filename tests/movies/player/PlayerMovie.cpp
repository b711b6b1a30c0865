#include "PlayerMovie.h"

#include "ControlLoader.h"
#include "MovieFixture.h"
#include "host/MovieRequest.h"
#include "res/ResourceIds.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace playertest {

// The value text of an answer, between the first ">" and the last "<".
static std::string ValueText(const std::string& answer)
{
    std::size_t gt = answer.find('>');
    std::size_t lt = answer.rfind('<');
    if (gt == std::string::npos || lt == std::string::npos || lt < gt)
        return {};
    return answer.substr(gt + 1, lt - gt - 1);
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
    return Call(BuildTextRequest(res::kReqOpenFLV, path));
}
std::string PlayerMovie::PausePlay()
{
    return Call(BuildRequest(res::kReqPausePlay));
}
std::string PlayerMovie::ResetLayout()
{
    return Call(BuildRequest(res::kReqResetLayout));
}
std::string PlayerMovie::MovieSeeking(int seconds)
{
    return Call(BuildNumberRequest(res::kReqMovieSeeking, seconds));
}
std::string PlayerMovie::Mute()
{
    return Call(BuildRequest(res::kReqMute));
}
std::string PlayerMovie::VolumeChanging(const std::string& step)
{
    return Call(BuildTextRequest(res::kReqVolumeText, step));
}
std::string PlayerMovie::VolumeChanging(int volume)
{
    return Call(BuildNumberRequest(res::kReqVolumeNumber, volume));
}
int PlayerMovie::ptInRect(int x, int y)
{
    return ReadNumberAnswer(Call(BuildNumbersRequest(res::kReqPtInRect, x, y)));
}
std::string PlayerMovie::SetWindowActive(int flag)
{
    return Call(BuildNumberRequest(res::kReqSetWindowActive, flag));
}
std::string PlayerMovie::SetZoomRate(int rate)
{
    return Call(BuildNumberRequest(res::kReqSetZoomRate, rate));
}
std::string PlayerMovie::onAppMessage(const std::string& message)
{
    return Call(BuildTextRequest(res::kReqAppMessage, message));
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
    return ReadLeadingInt(Get(name));
}

void PlayerMovie::Resize(int width, int height)
{
    m_control->widget()->resize(width, height);
    WaitFor([&] { return m_root->width() == width && m_root->height() == height; }, 2000);
    QCoreApplication::processEvents();
}

void PlayerMovie::RunFrames(int n)
{
    const int until = m_frames.frames + n;
    // Generous: a loaded machine slows the clock, it never speeds it up.
    WaitFor([&] { return m_frames.frames >= until; }, n * 200 + 2000);
    EXPECT_GE(m_frames.frames, until) << "the frame clock stalled";
}

bool PlayerMovie::WaitForCommand(const std::string& name, int ms, std::string* args)
{
    bool got = WaitFor([&] { return !ArgsOf(name).empty(); }, ms);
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

namespace {

// What a Repeater makes is in the visual tree only: it has no QObject parent.
QQuickItem* FindVisualChild(QQuickItem* item, const QString& objectName)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem* found = FindVisualChild(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

QQuickItem* PlayerMovie::Item(const char* objectName)
{
    if (QQuickItem* item = m_root->findChild<QQuickItem*>(objectName))
        return item;
    return m_root ? FindVisualChild(m_root, QString::fromUtf8(objectName)) : nullptr;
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
