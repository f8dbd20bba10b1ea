// How background jobs of the windows reach the GUI thread.
#include "shell/GuiThreadPost.h"

#include <QCoreApplication>
#include <QMetaObject>

TPostToOwner PostToGuiThread()
{
    return [](std::function<void()> call) {
        QCoreApplication* const application = QCoreApplication::instance();
        if (application != nullptr) {
            QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
        }
    };
}
