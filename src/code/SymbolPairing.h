// Pairs routine declarations with their implementation bodies.
#pragma once

#include <string>
#include <string_view>

struct TUnitOutline;

// Sets `paired` both ways: a body named Name or T.Name (TOuter.TInner.Name, TList<T>.Name)
// with the declaration of that name in that type; among overloads by the parameter
// types, else the first declaration still free.
void PairCodeSymbols(TUnitOutline& outline);

// The lower-case key a body is paired under: dotted name without generic lists.
std::string PairingKey(std::string_view name);

// Parameter types in order, lower case, names and defaults left out:
// "(var a, b: Integer; c: string = '')" gives "var integer,var integer,string".
std::string ParameterSignature(std::string_view params);
