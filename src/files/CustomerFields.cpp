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

CustomerTexts customerTexts(const CustomerFields& fields) {
    CustomerTexts texts;
    for (int field = 0; field < CustomerFields::Count; ++field)
        texts[static_cast<std::size_t>(field)] =
            fields.text(static_cast<CustomerFields::Field>(field));
    return texts;
}

void setCustomerTexts(CustomerFields& fields, const CustomerTexts& texts) {
    for (int field = 0; field < CustomerFields::Count; ++field)
        fields.setText(static_cast<CustomerFields::Field>(field),
                       texts[static_cast<std::size_t>(field)]);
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
