// Pieces both stores share: column names, the change log's value encoding.
#pragma once

#include "backend/Schema.h"

#include <map>
#include <string>

namespace backend::storage {

/// The quoted column of a declared field: "f_<name>".
std::string column(const FieldSpec& field);
/// The quoted table of a declared class: "rec_<name>".
std::string table(const ClassSpec& cls);
/// The quoted name of a ranked field's index.
std::string rankIndexName(const ClassSpec& cls, const FieldSpec& field);

/// The ranked fields' values among `fields` (numbers and integers as doubles).
std::map<std::string, double> rankedValues(const ClassSpec& cls, const eng::net::Fields& fields);
/// {"score": 1200.5} and back; a damaged text reads as no values.
std::string encodeValues(const std::map<std::string, double>& values);
std::map<std::string, double> decodeValues(const std::string& text);

/// Comma-separated select list: object_id, seq, then every field column in declaration order.
std::string selectList(const ClassSpec& cls);

} // namespace backend::storage
