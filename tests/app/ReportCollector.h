// Collects the failures the program reports while it lives.
#pragma once

#include <QStringList>
#include <QtGlobal>

#include <cstring>

// Without the program's application object a reported failure goes out as a warning of
// the category "quellora.report"; while a collector lives, those land in Reports().
class TReportCollector {
public:
    TReportCollector()
    {
        Current() = this;
        m_oldHandler = qInstallMessageHandler(Collect);
    }
    ~TReportCollector()
    {
        qInstallMessageHandler(m_oldHandler);
        Current() = nullptr;
    }
    TReportCollector(const TReportCollector&) = delete;
    TReportCollector& operator=(const TReportCollector&) = delete;

    const QStringList& Reports() const { return m_reports; }
    void Clear() { m_reports.clear(); }

private:
    static TReportCollector*& Current()
    {
        static TReportCollector* current = nullptr;
        return current;
    }
    static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (Current() != nullptr && type == QtWarningMsg && context.category != nullptr &&
            std::strcmp(context.category, "quellora.report") == 0) {
            Current()->m_reports.append(message);
        }
    }

    QStringList m_reports;
    QtMessageHandler m_oldHandler = nullptr;
};
