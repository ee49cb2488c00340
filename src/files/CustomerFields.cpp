#include "files/CustomerFields.h"

CustomerFields::~CustomerFields() = default;

QString MemoryCustomerFields::text(Field field) const {
    const int index = static_cast<int>(field);
    if (index < 0 || index >= Count)
        return {};
    return texts[static_cast<std::size_t>(index)];
}

void MemoryCustomerFields::setText(Field field, const QString& text) {
    const int index = static_cast<int>(field);
    if (index < 0 || index >= Count)
        return;
    texts[static_cast<std::size_t>(index)] = text;
}

void MemoryCustomerFields::clear() {
    for (QString& text : texts)
        text.clear();
}

namespace {
MemoryCustomerFields& defaultCustomerFields() {
    static MemoryCustomerFields fields;
    return fields;
}
CustomerFields* installedCustomerFields = nullptr;
} // namespace

CustomerFields& customerFields() {
    return installedCustomerFields ? *installedCustomerFields : defaultCustomerFields();
}

void setCustomerFields(CustomerFields* fields) {
    installedCustomerFields = fields;
}

void resetCustomerFields() {
    installedCustomerFields = nullptr;
    defaultCustomerFields().clear();
}
