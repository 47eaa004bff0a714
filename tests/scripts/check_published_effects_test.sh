#!/usr/bin/env bash
# scripts/check-published-effects on a small tree of its own: a property
# that nothing reads, one read only by its copy, one read only by a function
# that nothing calls but a test, an event that nothing raises and an event
# of the same name as another class's raised one are flagged; a property
# read by painting, one read through the member its getter returns, one
# whose setter keeps the value in another form, one handed on to a part
# that is read there, an event raised through a variable of its class and
# one raised by an operation of the stored-object interface, which a
# storage engine outside the program calls, are not; a check whether a
# value is stored reads nothing. The list of allowed names lets one pass with its
# reason, refuses a line without one and names an entry that is read after
# all.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"

check="$LX_ROOT/scripts/check-published-effects"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

tree="$work/tree"
mkdir -p "$tree/widgets" "$tree/tests"
cat >"$tree/widgets/gauge.h" <<'EOF'
#pragma once
#include <functional>

class TDial {
 public:
  static void Publish(TPropertyListBuilder& properties);
  int Face() const { return face_; }
  void SetFace(int value) { face_ = value; }

  std::function<void(TDial*)> OnMoved;

 private:
  int face_ = 0;
};

class TGauge {
 public:
  static void Publish(TPropertyListBuilder& properties);
  TGauge() = default;
  TGauge(const TGauge& source);
  void Assign(const TGauge& source);

  int Needle() const { return needle_; }
  void SetNeedle(int value) { needle_ = value; }
  int Tint() const { return tint_; }
  void SetTint(int value) { tint_ = value; }
  int Scale() const { return scale_; }
  void SetScale(int value);
  bool Smooth() const { return options_.smooth; }
  void SetSmooth(bool value) { options_.smooth = value; }
  bool Ticks() const { return TicksShown(); }
  void SetTicks(bool value) { SetTicksShown(value); }
  bool TicksShown() const { return ticks_shown_; }
  void SetTicksShown(bool value) { ticks_shown_ = value; }
  const char* Labels() const { return labels_; }
  void SetLabels(const char* value) { labels_ = value; first_label_ = value[0]; }
  bool Wobble() const { return wobble_; }
  void SetWobble(bool value) { wobble_ = value; }
  bool Echo() const { return echo_; }
  void SetEcho(bool value) { echo_ = value; }
  int Face() const { return dial_.Face(); }
  void SetFace(int value) { dial_.SetFace(value); }
  TDial* Dial() { return &dial_; }

  std::function<void(TGauge*)> OnMoved;
  std::function<void(TGauge*)> OnForgotten;
  std::function<void(TGauge*)> OnGetStoredProperties;

  bool IsTintStored() const { return tint_ != 0; }
  bool GetStoredProperties();

  void Paint();
  void MoveTo(int value);
  void MouseMove(int x);
  // Called by the tests only.
  bool Wobbles() const { return wobble_; }

 private:
  struct Options {
    bool smooth = false;
  } options_;
  int needle_ = 0;
  int tint_ = 0;
  int scale_ = 1;
  bool ticks_shown_ = false;
  const char* labels_ = "";
  char first_label_ = 0;
  bool wobble_ = false;
  bool echo_ = false;
  TDial dial_;
};

class TPanel {
 public:
  void Click();
  void Nudge(TGauge* gauge);

 private:
  TGauge* gauge_ = nullptr;
};
EOF
cat >"$tree/widgets/gauge.cpp" <<'EOF'
#include "widgets/gauge.h"

void TGauge::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TGauge>();
  p.Integer("Needle", &TGauge::Needle, &TGauge::SetNeedle, 0);
  p.Integer("Tint", &TGauge::Tint, &TGauge::SetTint, 0).Stored = [](const TPersistent& self) {
    return static_cast<const TGauge&>(self).IsTintStored();
  };
  p.Integer(
      "Scale", [](const TGauge& self) { return self.Scale(); },
      [](TGauge& self, int value) { self.SetScale(value); });
  p.Boolean("Smooth", &TGauge::Smooth, &TGauge::SetSmooth, false);
  p.Boolean("Ticks", &TGauge::Ticks, &TGauge::SetTicks, false);
  p.String("Labels", &TGauge::Labels, &TGauge::SetLabels);
  p.Boolean("Wobble", &TGauge::Wobble, &TGauge::SetWobble, false);
  p.Boolean("Echo", &TGauge::Echo, &TGauge::SetEcho, false);
  p.Integer("Face", &TGauge::Face, &TGauge::SetFace, 0);
  p.Event("OnMoved", &TGauge::OnMoved);
  p.Event("OnForgotten", &TGauge::OnForgotten);
  p.Event("OnGetStoredProperties", &TGauge::OnGetStoredProperties);
}

bool TGauge::GetStoredProperties() {
  if (OnGetStoredProperties)
    OnGetStoredProperties(this);
  return true;
}

void TDial::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TDial>();
  p.Event("OnMoved", &TDial::OnMoved);
}

void TGauge::SetScale(int value) {
  if (scale_ == value)
    return;
  scale_ = value;
}

TGauge::TGauge(const TGauge& source) { Assign(source); }

// A copy reads every value, which is no effect of any.
void TGauge::Assign(const TGauge& source) {
  needle_ = source.needle_;
  tint_ = source.tint_;
  OnForgotten = source.OnForgotten;
}

void TGauge::Paint() {
  DrawNeedle(Needle() * scale_, options_.smooth);
  if (ticks_shown_)
    DrawTicks(first_label_);
  // The tint is mentioned here only: "tint_", Tint().
}

void TGauge::MoveTo(int value) {
  needle_ = value;
  OnForgotten = nullptr;
  Paint();
}

// The gauge's event, raised through a variable of its class: not the
// dial's of the same name.
void TPanel::Nudge(TGauge* gauge) {
  gauge->MoveTo(1);
  if (gauge->OnMoved)
    gauge->OnMoved(gauge);
  TDial* dial = gauge->Dial();
  DrawFace(dial->Face());
}

void TPanel::Click() { Nudge(gauge_); }

void TGauge::MouseMove(int x) { MoveTo(x); }
EOF
# A test's reading does not count.
cat >"$tree/tests/gauge_test.cpp" <<'EOF'
void Check(TGauge& gauge) { Expect(gauge.Tint() == 0 && gauge.Wobbles() && gauge.Echo()); }
EOF

# Runs the check on the tree with the list $1; its output goes to
# $work/said, its exit code is returned.
run_check() {
  "$check" --root "$tree" --allowed "$1" >"$work/said" 2>&1
}

said_line() {
  grep -qF -- "$1" "$work/said"
}

printf '# nothing allowed\n' >"$work/none.txt"
run_check "$work/none.txt"
status=$?
[ "$status" -eq 1 ] || fail "a tree with unread names passed (exit $status)"
for flagged in "TGauge.Tint is a property that nothing reads" \
  "TGauge.Wobble is a property that nothing reads" \
  "TGauge.Echo is a property that nothing reads" \
  "TGauge.OnForgotten is an event that nothing raises" \
  "TDial.OnMoved is an event that nothing raises"; do
  said_line "$flagged" || fail "not flagged: $flagged"
done
for passed in Needle Scale Smooth Ticks Labels Face OnMoved OnGetStoredProperties; do
  said_line "TGauge.$passed " && fail "flagged although it has an effect: $passed"
done
said_line "widgets/gauge.cpp:6: TGauge.Tint" || fail "the fault does not name the registration's place"
said_line "5 fault(s) among 13 published names" || fail "the summary is not the expected one"

cat >"$work/allowed.txt" <<'EOF'
# Kept for the designer only.
TGauge.Tint  the designer's preview tint; nothing of the program paints with it
TGauge.Wobble  read by the tests only, on purpose
TGauge.Echo  kept for a form that sets it
TGauge.OnForgotten  a placeholder the designer shows
TDial.OnMoved  raised by a program that holds a dial, none here
EOF
run_check "$work/allowed.txt"
status=$?
[ "$status" -eq 0 ] || fail "the allowed names did not pass (exit $status): $(cat "$work/said")"
said_line "13 published names" || fail "a passing run does not say what it checked"

# An allowance for a name that is read is a fault of the list.
{
  cat "$work/allowed.txt"
  echo "TGauge.Needle  wrongly thought unread"
} >"$work/stale.txt"
run_check "$work/stale.txt"
status=$?
[ "$status" -eq 1 ] || fail "an allowance for a read name passed (exit $status)"
said_line "TGauge.Needle is read, raised or published no more" || fail "the stale allowance is not named"

# An entry without its reason is refused, with its line.
printf 'TGauge.Tint\n' >"$work/bare.txt"
run_check "$work/bare.txt"
status=$?
[ "$status" -ne 0 ] || fail "an entry without a reason passed"
said_line "bare.txt:1: an entry names its reason" || fail "the entry without a reason is not named"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "check-published-effects: its own tree checked"
