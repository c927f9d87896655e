/*
 * Builds the HTML shown for a project's information, one paragraph per field the message has set,
 * each a constant label followed by the escaped value. Fields that are absent, zero or format to
 * nothing produce no paragraph, so a message with no fields yields an empty string.
 */
#include "details/ProjectInfoText.h"

#include "details/FeedText.h"
#include "details/FeedValueTables.h"

#include "ShownNumbers.h"

#include "pb_hxr.pb.h"

#include <QDateTime>
#include <QStringList>

namespace {

class Paragraphs
{
public:
    // A line whose value is empty is left out.
    void add(const QString& label, const QString& value)
    {
        if (value.isEmpty())
            return;
        // Only the value is escaped; the label goes in as written, so it has to be constant text.
        m_text += QStringLiteral("<p style = 'margin:10px'>") + label + FeedText::shown(value).toHtmlEscaped() + QStringLiteral("</p>");
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

QString dateText(int seconds)
{
    // The seconds are read as local time; a date that is not valid gives an empty string, which
    // add then drops.
    const QDate date = QDateTime::fromSecsSinceEpoch(seconds).date();
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString placeText(const pb_prj_t_info& info)
{
    QStringList parts;
    if (info.has_f_province())
        parts << QString::fromStdString(info.f_province());
    if (info.has_f_city())
        parts << QString::fromStdString(info.f_city());
    if (info.has_f_prj_address())
        parts << QString::fromStdString(info.f_prj_address());
    // Empty parts compare equal to a null QString and are removed, so no doubled spaces appear.
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

void addDuration(const pb_prj_t_info& info, Paragraphs& out)
{
    // A zero or negative timestamp counts as unset, like an absent field.
    const bool hasBegin = info.has_f_prj_begin() && info.f_prj_begin() >= 1;
    const bool hasEnd = info.has_f_prj_end() && info.f_prj_end() >= 1;
    const QString begin = hasBegin ? dateText(info.f_prj_begin()) : QString();
    const QString end = hasEnd ? dateText(info.f_prj_end()) : QString();
    // With both ends set, the range shows only when both format; with one end set, that end shows
    // under its own label, e.g. a set begin with end 0 shows just the begin line.
    if (hasBegin && hasEnd) {
        if (!begin.isEmpty() && !end.isEmpty())
            out.add(QStringLiteral("项目工期 : "), begin + QStringLiteral(" - ") + end);
    } else if (hasBegin) {
        out.add(QStringLiteral("开始时间 : "), begin);
    } else if (hasEnd) {
        out.add(QStringLiteral("结束时间 : "), end);
    }
}

} // namespace

QString projectInfoText(const pb_prj_t_info& info)
{
    Paragraphs out;
    if (info.has_f_prj_name())
        out.add(QStringLiteral("项目名称 : "), QString::fromStdString(info.f_prj_name()));
    if (info.has_f_prj_type())
        out.add(QStringLiteral("项目类型 : "), projectTypeName(info.f_prj_type()));
    if (info.has_f_province() || info.has_f_city() || info.has_f_prj_address())
        out.add(QStringLiteral("  所在地 : "), placeText(info));
    // The area text is computed even when the field is absent but used only for a set, positive
    // value.
    const QString area = floorAreaNumber(info.f_float_floor_area());
    if (info.has_f_float_floor_area() && info.f_float_floor_area() > 0 && !area.isEmpty())
        out.add(QStringLiteral("建筑面积 : "), area + QStringLiteral("万平米"));
    addDuration(info, out);
    if (info.has_f_jianzhu_danwei())
        out.add(QStringLiteral("建设单位 : "), QString::fromStdString(info.f_jianzhu_danwei()));
    if (info.has_f_shigong_danwei())
        out.add(QStringLiteral("施工单位 : "), QString::fromStdString(info.f_shigong_danwei()));
    if (info.has_f_jianli_danwei())
        out.add(QStringLiteral("监理单位 : "), QString::fromStdString(info.f_jianli_danwei()));
    if (info.has_f_fenbao_danwei())
        out.add(QStringLiteral("分包单位 : "), QString::fromStdString(info.f_fenbao_danwei()));
    return out.text();
}
