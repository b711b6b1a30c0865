#include "MovieControl.h"

#include "ExternalInterfaceService.h"
#include "ExternalInterfaceXml.h"
#include "MovieContext.h"
#include "MovieModule.h"
#include "MovieService.h"
#include "MovieStage.h"
#include "MovieView.h"
#include "RefusingNetworkFactory.h"
#include "SceneGraphChoice.h"
#include "ScriptValue.h"
#include "TimelineVariables.h"

#include <QCryptographicHash>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QResource>

#include <atomic>

namespace flash {

namespace {

// Major 10, minor 1.
constexpr std::int32_t kRuntimeVersion = 0x000A0001;

// The engine caches compiled QML on disk by URL and modification time, and
// bundles built in the same second carry the same times: the root names the
// bundle's content, so one bundle's cached code can never stand in for another's.
QString NextResourceRoot(const QByteArray& bundle)
{
    static std::atomic<int> counter{0};
    const QByteArray digest = QCryptographicHash::hash(bundle, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("/uzeraz/%1/movie%2").arg(QString::fromLatin1(digest)).arg(++counter);
}

QString ErrorsText(const QList<QQmlError>& errors)
{
    QStringList lines;
    for (const QQmlError& error : errors)
        lines << error.toString();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

MovieControl::MovieControl(QWidget* parent)
    : Control(nullptr), m_networkFactory(std::make_unique<RefusingNetworkFactory>())
{
    ApplySceneGraphChoice();
    RegisterMovieModule();
    auto* view = new MovieView(parent);
    m_view = view;
    connect(view, &MovieView::aboutToBeDestroyed, this, &MovieControl::unloadMovie);
    m_view->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_view->setFocusPolicy(Qt::StrongFocus);
    QQmlEngine* engine = m_view->engine();
    engine->setNetworkAccessManagerFactory(m_networkFactory.get());
    m_context = new MovieContext(engine, m_view, this);
    connect(
        m_context->movie(), &MovieService::commandRaised, this,
        [this](const QString& command, const QString& args) {
            // Delivered from the event loop, so that the host's handler
            // (which may call back into this control, or throw) never
            // runs inside the movie's script.
            QMetaObject::invokeMethod(
                this,
                [this, c = command.toStdString(), a = args.toStdString()] { emit FSCommand(c, a); },
                Qt::QueuedConnection);
        });
}

MovieControl::~MovieControl()
{
    unloadMovie();
    delete m_view.data();
}

QWidget* MovieControl::widget()
{
    return m_view;
}

void MovieControl::unloadMovie()
{
    m_context->externalInterface()->clear();
    if (m_view) {
        delete m_root.data();
        m_view->setContent(QUrl(), nullptr, nullptr);
        m_view->engine()->clearComponentCache();
    }
    delete m_component;
    m_component = nullptr;
    delete m_variables;
    m_variables = nullptr;
    if (!m_resourceRoot.isEmpty()) {
        QResource::unregisterResource(reinterpret_cast<const uchar*>(m_bundle.constData()),
                                      m_resourceRoot);
        m_resourceRoot.clear();
    }
    m_bundle.clear();
}

void MovieControl::setMovie(const std::string& path)
{
    unloadMovie();
    if (!m_view)
        throw ControlError("the control's window is gone");
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw ControlError("cannot open the movie file " + path);
    m_bundle = file.readAll();
    const QString root = NextResourceRoot(m_bundle);
    if (!QResource::registerResource(reinterpret_cast<const uchar*>(m_bundle.constData()), root)) {
        m_bundle.clear();
        throw ControlError("not a movie file: " + path);
    }
    m_resourceRoot = root;
    const QUrl url(QStringLiteral("qrc:") + root + QStringLiteral("/main.qml"));
    if (!QFile::exists(QLatin1Char(':') + root + QStringLiteral("/main.qml"))) {
        unloadMovie();
        throw ControlError("the movie file has no main.qml: " + path);
    }

    QQmlEngine* engine = m_view->engine();
    m_variables = new TimelineVariables(this);
    QJSEngine::setObjectOwnership(m_variables, QJSEngine::CppOwnership);
    engine->rootContext()->setContextProperty(QStringLiteral("_root"), m_variables);

    m_component = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, this);
    if (m_component->isError()) {
        const std::string text = ErrorsText(m_component->errors()).toStdString();
        unloadMovie();
        throw ControlError(text);
    }
    QObject* object = m_component->create(engine->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        const std::string text = object ? std::string("the movie's root is not an item")
                                        : ErrorsText(m_component->errors()).toStdString();
        delete object;
        unloadMovie();
        throw ControlError(text);
    }
    m_root = item;
    auto* stage = qobject_cast<MovieStage*>(item);
    // A control that nobody has sized yet takes the movie's size.
    if (stage && !m_view->testAttribute(Qt::WA_Resized) && stage->declaredWidth() > 0 &&
        stage->declaredHeight() > 0)
        m_view->resize(qRound(stage->declaredWidth()), qRound(stage->declaredHeight()));
    if (stage)
        stage->firstFrameDone();
    m_view->setContent(url, m_component, item);
}

void MovieControl::requireMovie() const
{
    if (!m_root)
        throw ControlError("no movie is loaded");
}

std::string MovieControl::GetVariable(const std::string& name)
{
    requireMovie();
    return m_variables->text(QString::fromStdString(name));
}

void MovieControl::SetVariable(const std::string& name, const std::string& value)
{
    requireMovie();
    m_variables->setText(QString::fromStdString(name), QString::fromStdString(value));
}

std::string MovieControl::CallFunction(const std::string& request)
{
    requireMovie();
    const std::optional<Invoke> invoke = ParseInvoke(request);
    if (!invoke)
        throw ControlError("not an invoke request: " + request);
    QJSValue fn = m_context->externalInterface()->callback(QString::fromStdString(invoke->name));
    if (!fn.isCallable())
        throw ControlError("the movie has no function " + invoke->name);
    QJSEngine& engine = *m_view->engine();
    QJSValueList arguments;
    for (const Value& argument : invoke->arguments)
        arguments << ToScript(engine, argument);
    const QJSValue result = fn.call(arguments);
    if (result.isError())
        throw ControlError(result.toString().toStdString());
    return SerializeValue(FromScript(result));
}

std::int32_t MovieControl::FlashVersion()
{
    return kRuntimeVersion;
}

} // namespace flash
