// Loading a form file of any kind (text or binary, VCL, FireMonkey, Lazarus) into its object tree.
#pragma once

#include "forms/FormModel.h"

#include <string>
#include <string_view>

// Which framework wrote the form; it decides how bounds and client areas are read.
enum class TFormDialect { fdVcl, fdFmx, fdLcl };

struct TFormFile {
    TFormTree tree;
    TFormDialect dialect = TFormDialect::fdVcl;
    bool binary = false; // converted from a binary form resource
    // The name of the ancestor's form file when an inherited form was merged with it, else empty.
    std::string ancestorFile;
};

// Reads and parses the file. A binary form (first byte $FF) goes through the binary conversion and
// its text is read like any other. Raises EFOpenError when the file cannot be opened, and the
// conversion's EReadError/EInvalidImage when a binary form is damaged. A text form never raises:
// see ReadFormText. An inherited root is merged with its ancestor when the folder holds it (see
// MergeAncestor; `ancestorDepth` is its depth, for an ancestor being loaded). Files beyond
// kMaxFormFileBytes raise EReadError.
TFormFile LoadFormFile(const std::string& fileName, int ancestorDepth = 0);

// The same on bytes already in memory; fileName gives the extension and the folder for ancestors.
TFormFile ReadFormFile(std::string_view bytes, const std::string& fileName, int ancestorDepth = 0);

// The tree as the bytes hold it, text or binary (binary set when converted), without merging an
// ancestor: for comparing two versions of one file, wherever they lie. Raises as ReadFormFile.
TFormTree ReadFormTree(std::string_view bytes, bool& binary);
// The same for a file; raises as LoadFormFile.
TFormTree LoadFormTree(const std::string& fileName);

// The framework by the extension (".fmx", ".lfm"), else by what the tree holds.
TFormDialect DetectDialect(const TFormTree& tree, std::string_view fileName);

// Lazarus writes its forms in UTF-8 whatever the system's code page: true for an ".lfm".
bool IsUtf8FormFile(std::string_view fileName);

inline constexpr std::size_t kMaxFormFileBytes = 256u << 20;
