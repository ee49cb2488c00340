/*
 * Keeps the customer text fields in memory by default and gives access to whichever CustomerFields
 * object is installed. The memory store is an array indexed by Field. customerTexts and
 * setCustomerTexts copy every field between an object and such an array in Field order.
 */
#include "files/CustomerFields.h"

#include "platform/Installable.h"

CustomerFields::~CustomerFields() = default;

QString MemoryCustomerFields::text(Field field) const {
    const int index = static_cast<int>(field);
    // A field outside 0 to Count - 1 reads as empty and is ignored on write.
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
Installable<CustomerFields, MemoryCustomerFields>& fieldsInUse() {
    // Created on first use, so the store exists whenever any function here asks for it.
    static Installable<CustomerFields, MemoryCustomerFields> inUse;
    return inUse;
}
} // namespace

CustomerFields& customerFields() {
    return fieldsInUse().get();
}

void setCustomerFields(CustomerFields* fields) {
    fieldsInUse().install(fields);
}

void resetCustomerFields() {
    fieldsInUse().install(nullptr);
    // After nullptr is installed, every text of the built-in store is emptied as well.
    fieldsInUse().builtIn().clear();
}
