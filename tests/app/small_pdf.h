#pragma once
// A PDF as small as a reader opens (one blank page), for test files that may
// reach the print server's "printto" handler: it hands on only what the
// machine's tools can read (scripts/printto-lp refuses anything else).

#include <string>
#include <string_view>

inline constexpr std::string_view kSmallPdf =
    "%PDF-1.4\n"
    "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
    "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
    "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>\nendobj\n"
    "xref\n0 4\n"
    "0000000000 65535 f \n"
    "0000000009 00000 n \n"
    "0000000058 00000 n \n"
    "0000000115 00000 n \n"
    "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n186\n%%EOF\n";

// kSmallPdf with a comment after its end that names `name`: a PDF that
// readers open, whose size grows with the name.
inline std::string SmallPdfNamed(std::string_view name) {
  return std::string(kSmallPdf) + "% " + std::string(name) + "\n";
}
