/*
 * Picks the body widget for a feed record by its type; a record that is invalid, carries no data
 * or has a type without a widget gives null. The widget has no parent, belongs to the caller and
 * is complete on return.
 */
#include "details/AttachWdt.h"
#include "details/EditProjectWdt.h"
#include "details/PlainTextWdt.h"
#include "details/SDynData.h"
#include "details/SingleDynamicWdt.h"
#include "details/TaskInfoWdt.h"
#include "details/TaskReportWdt.h"
#include "details/WeatherForecastWdt.h"

AbsContentWdt* createContentWdt(const SDynData& record)
{
    if (!record.isValid() || record.data.isEmpty())
        return nullptr;
    AbsContentWdt* widget = nullptr;
    switch (record.type) {
    case SDynData::Text:
        widget = new PlainTextWdt(record.data, nullptr);
        break;
    case SDynData::Task:
        widget = new TaskInfoWdt(record.data, nullptr);
        break;
    case SDynData::TaskReport:
        widget = new TaskReportWdt(record.data, nullptr);
        break;
    case SDynData::ProjectChanged:
        widget = new EditProjectWdt(record.data, nullptr);
        break;
    case SDynData::Weather:
        widget = new WeatherForecastWdt(record.data, nullptr);
        break;
    case SDynData::File:
        widget = new AttachWdt(record.data, nullptr);
        break;
    default:
        return nullptr;
    }
    // Attrs go in before initContent because widgets read them there, as AttachWdt does for its
    // View button.
    widget->setAttrs(record.attrs);
    widget->initContent();
    return widget;
}
