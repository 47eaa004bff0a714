#pragma once
// The errors told during one press of the user's (a key, a mouse button,
// the wheel). One press can meet one failure twice: a load that the press
// begins with fails, then the press's own move meets the same refusal.
// The user asked once and is told once: a text told already in the press
// under way is not told again. A press passes through several window
// procedures (the loop's dialog keys, a control that hands the key to its
// parent): all of them are the one press. A modal loop that a press opens
// (a form shown modally, a message box) begins anew: the presses made in it
// are actions of their own.

#include <windows.h>

#include <string>

// Whether a message is one of the user's presses.
bool IsUserPressMessage(UINT message);

// For the message loop and the toolkit's window procedures, around the
// dispatch of a message: a press begins unless one is under way already;
// any other message changes nothing.
class TUserActionScope {
 public:
  explicit TUserActionScope(UINT message);
  ~TUserActionScope();
  TUserActionScope(const TUserActionScope&) = delete;
  TUserActionScope& operator=(const TUserActionScope&) = delete;

 private:
  bool began_ = false;
};

// Around a modal loop: the presses inside it are not the one that opened
// it.
class TModalLoopScope {
 public:
  TModalLoopScope();
  ~TModalLoopScope();
  TModalLoopScope(const TModalLoopScope&) = delete;
  TModalLoopScope& operator=(const TModalLoopScope&) = delete;
};

// Notes `text` as told in the press under way; false when its failure (the
// first paragraph, without what a load adds of the errors that followed)
// was told there already. Outside a press every text is new.
bool NoteToldInUserAction(const std::string& text);
