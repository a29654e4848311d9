/*
 * Parses definition text, then lays out its blocks with a data object that lives for the one call.
 * An error from either step goes into the report's error field with the file name in front.
 */
#include "printing/reportengine.h"

#include "printing/reportdata.h"
#include "printing/reportdefinition.h"
#include "printing/reportlayout.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

LaidOutReport LayoutReportText(const QString &text, const QString &fileName)
{
    LaidOutReport out;
    Definition def;
    if (QString e = ParseDefinition(text, &def); !e.isEmpty()) {
        out.error = QStringLiteral("%1: %2").arg(fileName, e);
        return out;
    }
    ReportData data;
    Layouter layouter(def, data);
    if (QString e = layouter.Run(&out); !e.isEmpty()) {
        // Pages placed before the failing block are dropped, so a report with a layout error has
        // none to print.
        out.pages.clear();
        out.error = QStringLiteral("%1: %2").arg(fileName, e);
    }
    return out;
}

LaidOutReport LayoutReportFile(const QString &path)
{
    QFile f(path);
    const QString name = QFileInfo(path).fileName();
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LaidOutReport out;
        out.error = QStringLiteral("%1: cannot read the page definition %2 (%3)")
                        .arg(name, QFileInfo(path).absoluteFilePath(), f.errorString());
        return out;
    }
    return LayoutReportText(QString::fromUtf8(f.readAll()), name);
}

} // namespace qv
