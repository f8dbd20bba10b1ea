// The --coding option of the CLI: a coding's name, or "auto" for what the file's start suggests.
#pragma once

#include "coding/TextCoding.h"

#include <string>

// The coding the name stands for; "auto" reads the start of the file and detects it.
// Raises Exception "Unbekannte Kodierung: NAME" for a name no coding has.
TTextCoding CliCoding(const std::string& name, const std::string& fileName);
