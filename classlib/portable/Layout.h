#pragma once
// Reader of the form-layout text stored in the module (RT_RCDATA "TFORM1" ...).
// It only builds the tree; the Win32 side applies the properties, so it knows
// nothing about which properties a class has.
//
// The text is UTF-8, one item per line, indentation free:
//     # comment (a '#' as the first non-blank character)
//     object Form1: TForm1
//       Caption = "text"         string: escapes \" and \\ only
//       Top = -12                int32 decimal, optional sign
//       BorderStyle = bsNone     identifier
//       BorderIcons = [a, b]     set of identifiers, [] allowed
//       Font.Name = "..."        dotted property name
//       object Image1: TImage    children nest, up to LayoutMaxDepth levels
//       end
//     end
// Exactly one top-level object. Names are case-sensitive; "object" and "end"
// are reserved. Property names are unique within an object and object names
// are unique within the whole layout. A leading UTF-8 BOM and \r\n line ends
// are accepted.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TLayoutValue {
    enum class TKind { Integer, String, Identifier, Set };
    TKind Kind = TKind::Integer;
    int32_t Integer = 0;            // Kind == Integer
    std::string Text;               // String (UTF-8, unescaped) or Identifier
    std::vector<std::string> Items; // Set, in text order
};

struct TLayoutProperty {
    std::string Name; // "Font.Name" stays one dotted name
    TLayoutValue Value;
    int Line = 0;
};

struct TLayoutObject {
    std::string Name, ClassName;
    int Line = 0;
    std::vector<TLayoutProperty> Properties; // in text order
    std::vector<TLayoutObject> Children;     // in text order
};

// Deepest nesting of objects accepted, the top-level object counting as one.
inline constexpr int LayoutMaxDepth = 32;

// Parses a whole layout. Any malformed input throws Exception with a message
// "SOURCENAME line N: description".
TLayoutObject ParseLayout(std::string_view text, std::string_view sourceName);

// "SOURCE line N: what" -- the form of every layout message, for errors the
// consumer finds later (unknown property, wrong kind of value ...).
std::string LayoutError(std::string_view source, int line, std::string_view what);

// "integer", "string", "identifier" or "set", for such messages.
std::string_view LayoutKindName(TLayoutValue::TKind kind);
