#pragma once

#include "files/CustomerFields.h"

// What the reader and the writer of a .KSF file agree on: the section headers, the order of the
// customer lines and the end-of-file character.
namespace projectfile {

inline constexpr char FileInfoHeader[] = "[FILE INFO]";
inline constexpr char ApplicationHeader[] = "[APPLICATION]";
inline constexpr char IncentiveHeader[] = "[INCENTIVE]";
inline constexpr char DataHeader[] = "[DATA ENERGY SAVER]";
inline constexpr char InfoHeader[] = "[INFO]";

// The line order of the customer information fields in a project file.
inline constexpr CustomerFields::Field FieldOrder[CustomerFields::Count] = {
    CustomerFields::PREPFOR,    CustomerFields::Titlefor, CustomerFields::Companyfor,
    CustomerFields::AddressFor, CustomerFields::ZipFor,   CustomerFields::CountryFor,
    CustomerFields::Telfor,     CustomerFields::Faxfor,   CustomerFields::EmailFor,
    CustomerFields::PROJECTNAME};

// Ctrl+Z: the end of a file, whatever follows it.
inline constexpr char CtrlZ = 26;

} // namespace projectfile
