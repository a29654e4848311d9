#pragma once
// One line per benchmark figure: name, value (median), its floor, the ratio and the goal, met or
// not. bench/run collects these lines from every program; the columns line up across programs.
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A figure against its floor. The goal is a ratio to the floor (goalRatio > 0) or a limit on the
// value itself (goalLimit > 0); a figure without a floor passes floor 0.
struct Figure {
    QString name;
    double value = 0;
    double floor = 0;
    QString unit; // "ms", "s", "MiB"
    double goalRatio = 0;
    double goalLimit = 0;
};

inline QString Number(double v)
{
    return QString::number(v, 'f', v >= 100 ? 0 : v >= 10 ? 1 : v >= 1 ? 2 : 3);
}

inline bool Met(const Figure &f)
{
    if (f.goalRatio > 0)
        return f.floor > 0 && f.value <= f.goalRatio * f.floor;
    return f.value <= f.goalLimit;
}

inline void Print(const Figure &f)
{
    QTextStream out(stdout);
    const QString value = Number(f.value) + QLatin1Char(' ') + f.unit;
    const QString floor =
        f.floor > 0 ? Number(f.floor) + QLatin1Char(' ') + f.unit : QStringLiteral("-");
    const QString ratio = f.floor > 0
                              ? QString::number(f.value / f.floor, 'f', 2) + QLatin1Char('x')
                              : QStringLiteral("-");
    const QString goal = f.goalRatio > 0
                             ? QStringLiteral("<= %1x").arg(f.goalRatio)
                             : QStringLiteral("<= %1 %2").arg(Number(f.goalLimit), f.unit);
    out << f.name.leftJustified(44) << ' ' << value.rightJustified(11) << "  floor "
        << floor.rightJustified(11) << "  ratio " << ratio.rightJustified(6) << "  goal "
        << goal.leftJustified(11) << ' ' << (Met(f) ? "met" : "NOT MET") << Qt::endl;
}

} // namespace bench
