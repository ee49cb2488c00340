/*
 * Finds report objects by name and lists the visible objects of one page, either in stored order
 * or regrouped by drawing layer, which pageObjects gets by stably sorting readingOrder's list on
 * drawingLayer.
 */
#include "reports/ReportDocument.h"

#include <algorithm>

ReportObject* ReportDocument::find(const QString& name) {
    // A linear search: with duplicate names the earliest object in the list wins.
    for (ReportObject& object : objects)
        if (object.name == name)
            return &object;
    return nullptr;
}

const ReportObject* ReportDocument::find(const QString& name) const {
    return const_cast<ReportDocument*>(this)->find(name);
}

QList<const ReportObject*> ReportDocument::readingOrder(int page) const {
    QList<const ReportObject*> list;
    for (const ReportObject& object : objects)
        if (object.page == page && object.visible)
            list.append(&object);
    return list;
}

QList<const ReportObject*> ReportDocument::pageObjects(int page) const {
    QList<const ReportObject*> list = readingOrder(page);
    // A stable sort keeps reading order inside each layer, so two texts keep their list order.
    std::stable_sort(list.begin(), list.end(), [](const ReportObject* a, const ReportObject* b) {
        return drawingLayer(*a) < drawingLayer(*b);
    });
    return list;
}

int drawingLayer(const ReportObject& object) {
    switch (object.kind) {
    case ReportObjectKind::Rectangle:
        return 0;
    case ReportObjectKind::Picture:
        return 1;
    case ReportObjectKind::Text:
        break;
    }
    return 2;
}
