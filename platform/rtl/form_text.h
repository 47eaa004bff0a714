#pragma once
// The readable text form of a stored component, as people review and edit
// form descriptions, and its conversion to and from the binary form that
// TReader reads:
//
//   object fmMain: TfmMain
//     Caption = 'Lumar PDF-Printer'
//     Left = 271
//     Font.Height = -11
//     Options = [pcoGradient, pcoSort]
//     Columns = <
//       item
//         Caption = 'Datei'
//       end>
//     Tabs.Strings = (
//       'Eins'
//       'Zwei')
//     Data = {0A0B0C}
//     object paDrucken: TPanel
//     end
//   end
//
// Values: integers, floats (a "." or an exponent; the suffixes s, c and d
// mark single, currency and date values), strings in single quotes (''
// for a quote, #nn for a character by its code, joined by +), identifiers
// (True, False, nil and Null among them; Null is a Null variant), sets in
// [], lists in (), collections in <> and binary data as hexadecimal digits
// in {}.
//
// Both conversions take what they read from the current position of the
// input stream and write at the output's position. Malformed input raises
// EParserError with the line it was found on (text) or EReadError
// (binary); nothing is written to the output then.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"

class EParserError : public EReadError {
 public:
  using EReadError::EReadError;
  const char* ClassName() const override { return "EParserError"; }
};

void ObjectTextToBinary(TStream& input, TStream& output);
void ObjectBinaryToText(TStream& input, TStream& output);
