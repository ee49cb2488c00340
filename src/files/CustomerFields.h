#pragma once

#include <QString>

#include <array>

// The ten customer information fields of an estimation. The wizard implements this over its
// edit fields; MemoryCustomerFields keeps them in memory (command-line program, tests).
class CustomerFields {
public:
    enum Field {
        PREPFOR,
        Titlefor,
        Companyfor,
        AddressFor,
        ZipFor,
        CountryFor,
        Telfor,
        Faxfor,
        EmailFor,
        PROJECTNAME
    };
    static constexpr int Count = 10;
    virtual ~CustomerFields();
    virtual QString text(Field field) const = 0;
    virtual void setText(Field field, const QString& text) = 0;
};

// The customer fields kept in memory: the command-line program and the tests use them, and they
// are the fields in use until the wizard installs its own.
class MemoryCustomerFields : public CustomerFields {
public:
    QString text(Field field) const override;
    void setText(Field field, const QString& text) override;
    // Empties all ten fields.
    void clear();

private:
    std::array<QString, Count> texts{};
};

// The texts of all ten fields, by CustomerFields::Field.
using CustomerTexts = std::array<QString, CustomerFields::Count>;
CustomerTexts customerTexts(const CustomerFields& fields);
void setCustomerTexts(CustomerFields& fields, const CustomerTexts& texts);

// The customer fields in use (never null: a MemoryCustomerFields until another is installed).
CustomerFields& customerFields();
void setCustomerFields(CustomerFields* fields); // not owned; nullptr restores the default
// The default fields in use again, all ten empty.
void resetCustomerFields();
