// The ten 16 x 16 pictures shared by the menus and the toolbar, by number.
#include "app/ImageList.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <array>

namespace {

constexpr std::array<const char*, kImageCount> kFiles = {
    "00-document", "01-copy", "02-open", "03-exit", "04-save",
    "05-cascade", "06-tile-vertical", "07-find", "08-info", "09-tile-horizontal",
};

QPixmap Render(QSvgRenderer& renderer, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

} // namespace

static void InitImageResources()
{
    // The pictures live in the GUI library's resources, which a static library
    // does not register by itself.
    Q_INIT_RESOURCE(resources);
}

static QIcon RenderIcon(const QString& resource)
{
    static const bool registered = (InitImageResources(), true);
    (void)registered;
    QSvgRenderer renderer(resource);
    // Drawn at the list's size and at twice that for high-density screens.
    QIcon icon;
    icon.addPixmap(Render(renderer, 16));
    icon.addPixmap(Render(renderer, 32));
    return icon;
}

QIcon ImageListIcon(int index)
{
    if (index < 0 || index >= kImageCount) {
        return {};
    }
    return RenderIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kFiles[static_cast<std::size_t>(index)])));
}

QIcon ProgramIcon()
{
    return RenderIcon(QStringLiteral(":/program/quellora.svg"));
}
