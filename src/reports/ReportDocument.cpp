#include "reports/ReportDocument.h"

ReportObject* ReportDocument::find(const QString& name) {
    for (ReportObject& object : objects)
        if (object.name == name)
            return &object;
    return nullptr;
}

const ReportObject* ReportDocument::find(const QString& name) const {
    return const_cast<ReportDocument*>(this)->find(name);
}

QList<const ReportObject*> ReportDocument::pageObjects(int page) const {
    QList<const ReportObject*> list;
    for (const ReportObject& object : objects)
        if (object.page == page && object.visible)
            list.append(&object);
    return list;
}
