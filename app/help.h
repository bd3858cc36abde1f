#pragma once

#include <string_view>

// The help screen to CoreOutput: brief (after a syntax error), else full, or
// extended when the verbose option was found.
void ShowSyntax(bool brief);

// `length` dashes and a line end, to CoreOutput (none for 0 or less).
void WriteUnderline(int length);

// Dashes, the heading, dashes: each as long as the heading.
void WriteSectionHeader(std::string_view heading);
