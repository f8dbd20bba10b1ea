// Remembers the main window's state and outer bounds in FormSettings.ini.
#include "shell/TPersistentFormPos_class.h"

#include "platform/FileSystem.h"
#include "platform/MemIniFile.h"
#include "shell/NativePath.h"
#include "walk/BytePath.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QWidget>

#include <cstdlib>
#include <optional>

namespace {

constexpr std::string_view kSection = "FormPos";

// A QWidget seen through its outer bounds. Before the window is first shown
// the window manager has not framed it yet, so an outer size can only be
// turned into a client size once the frame is known: the wanted outer size is
// kept and put right at the first event that shows a frame.
class TWidgetPlacement final : public QObject, public TFormPlacement {
public:
    explicit TWidgetPlacement(QWidget* widget) : m_widget(widget) { m_widget->installEventFilter(this); }
    ~TWidgetPlacement() override { m_widget->removeEventFilter(this); }

    TWindowState WindowState() const override
    {
        const Qt::WindowStates state = m_widget->windowState();
        if (state & Qt::WindowMinimized) {
            return TWindowState::wsMinimized;
        }
        if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            return TWindowState::wsMaximized;
        }
        return TWindowState::wsNormal;
    }

    void SetWindowState(TWindowState state) override
    {
        switch (state) {
        case TWindowState::wsMinimized:
            m_widget->setWindowState(Qt::WindowMinimized);
            break;
        case TWindowState::wsMaximized:
            m_widget->setWindowState(Qt::WindowMaximized);
            break;
        case TWindowState::wsNormal:
            m_widget->setWindowState(Qt::WindowNoState);
            break;
        }
    }

    // For a window, pos() is the frame's position and move() places the frame.
    int Top() const override { return m_widget->y(); }
    void SetTop(int top) override { m_widget->move(m_widget->x(), top); }
    int Left() const override { return m_widget->x(); }
    void SetLeft(int left) override { m_widget->move(left, m_widget->y()); }

    int Width() const override { return m_widget->frameGeometry().width(); }
    // A missing key hands back the current value; the window then keeps its own size,
    // and the frame it gets later goes around it instead of coming out of it.
    void SetWidth(int width) override
    {
        if (width == Width()) {
            return;
        }
        m_wantedWidth = width;
        m_widget->resize(width - FrameExtra().width(), m_widget->height());
    }
    int Height() const override { return m_widget->frameGeometry().height(); }
    void SetHeight(int height) override
    {
        if (height == Height()) {
            return;
        }
        m_wantedHeight = height;
        m_widget->resize(m_widget->width(), height - FrameExtra().height());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool framingEvent = event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                  event->type() == QEvent::Show;
        if (watched == m_widget && framingEvent && (m_wantedWidth || m_wantedHeight) && m_widget->isVisible()) {
            const QSize extra = FrameExtra();
            if (extra.width() > 0 || extra.height() > 0) {
                const int width = m_wantedWidth ? *m_wantedWidth - extra.width() : m_widget->width();
                const int height = m_wantedHeight ? *m_wantedHeight - extra.height() : m_widget->height();
                m_wantedWidth.reset();
                m_wantedHeight.reset();
                if (WindowState() != TWindowState::wsMaximized) {
                    m_widget->resize(width, height);
                }
            }
        }
        return false;
    }

private:
    QSize FrameExtra() const { return m_widget->frameGeometry().size() - m_widget->size(); }

    QWidget* m_widget;
    std::optional<int> m_wantedWidth;
    std::optional<int> m_wantedHeight;
};


} // namespace

void ApplyFormPos(const TMemIniFile& ini, TFormPlacement& form)
{
    const int state = ini.ReadInteger(kSection, "State", static_cast<int>(form.WindowState()));
    // Only a hand-edited file holds other numbers; such a window opens normal.
    form.SetWindowState(state == 1   ? TWindowState::wsMinimized
                        : state == 2 ? TWindowState::wsMaximized
                                     : TWindowState::wsNormal);
    if (form.WindowState() == TWindowState::wsMaximized) {
        return;
    }
    form.SetTop(ini.ReadInteger(kSection, "Top", form.Top()));
    form.SetLeft(ini.ReadInteger(kSection, "Left", form.Left()));
    form.SetWidth(ini.ReadInteger(kSection, "Width", form.Width()));
    form.SetHeight(ini.ReadInteger(kSection, "Height", form.Height()));
}

void StoreFormPos(TMemIniFile& ini, const TFormPlacement& form)
{
    ini.WriteInteger(kSection, "State", static_cast<int>(form.WindowState()));
    ini.WriteInteger(kSection, "Top", form.Top());
    ini.WriteInteger(kSection, "Left", form.Left());
    ini.WriteInteger(kSection, "Width", form.Width());
    ini.WriteInteger(kSection, "Height", form.Height());
}

TPersistentFormPos::TPersistentFormPos(QWidget* form)
    : m_form(form),
      m_fileName(GetAppDataPath() + NativePath::Encode(QGuiApplication::applicationDisplayName()) + "/FormSettings.ini"),
      m_placement(std::make_unique<TWidgetPlacement>(form))
{
}

TPersistentFormPos::~TPersistentFormPos() = default;

bool TPersistentFormPos::LoadPosition()
{
    if (!FileSystem::FileExists(m_fileName)) {
        return false;
    }
    const TMemIniFile ini(m_fileName);
    ApplyFormPos(ini, *m_placement);
    return true;
}

void TPersistentFormPos::SavePosition()
{
    // A folder that cannot be made shows up as the create error of the write.
    FileSystem::ForceDirectories(BytePath::DirName(m_fileName));
    TMemIniFile ini(m_fileName);
    StoreFormPos(ini, *m_placement);
    ini.UpdateFile();
}

void TPersistentFormPos::DeleteSettings()
{
    if (!FileSystem::FileExists(m_fileName)) {
        return;
    }
    FileSystem::DeleteFile(m_fileName);
    // Fails harmlessly while anything else is in the folder.
    FileSystem::RemoveDir(BytePath::DirName(m_fileName));
}

std::string TPersistentFormPos::GetAppDataPath()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Qt reads the folder from the environment and loses a byte that is no UTF-8; the variable still has it.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string path = configHome != nullptr && *configHome != '\0' && QFile::decodeName(configHome) == location
                           ? std::string(configHome)
                           : NativePath::Encode(location);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}
