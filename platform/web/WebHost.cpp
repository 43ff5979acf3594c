// The browser host: the clock, the waits that go back to the browser, input delivery,
// drawing, tones and the end of a run. The page's script (page.js) carries events in and
// pictures and sounds out; every decision is made here.

#include "platform/web/WebHost.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <iterator>

#include "platform/Font.h"
#include "platform/Machine.h"
#include "platform/Pit.h"
#include "platform/Rasteriser.h"
#include "platform/web/PageAddress.h"
#include "platform/web/PageInstall.h"
#include "platform/web/PageStrip.h"

// What page.js gives the host. page_wait returns to the browser's event loop (ASYNCIFY)
// and comes back after ms milliseconds (never, when ms < 0) or at page_wake.
extern "C" {
void page_start();
void page_address(int fragment, char* text, int size);
void page_wait(double ms);
void page_wake();
void page_draw(const uint8_t* rgba, int width, int height, const int* rects, int count);
void page_blink(double ms);
void page_place(int canvasWidth, int canvasHeight, double cssWidth, double cssHeight, int smooth);
void page_sound();
double page_audio_us();
void page_running();
void page_ended(int status, int faulted);
void page_strip(int shown);
void page_row(int row, const char* text);
void page_rows(int count);
void page_say(const char* text);
void page_tones(const double* changes, const daltrove::ToneStep* steps, int count);
}

namespace daltrove {

namespace {

WebHost* host = nullptr;  // the one the page's events go to

constexpr int AddressBytes = 1024;
constexpr double SilentHz = 0;

DomKey KeyOf(const char* code, const char* name, int text, int capsLock, int numLock,
             int scrollLock, int altGraph, int composing, int meta, int repeat) {
  uint16_t locks =
      static_cast<uint16_t>((capsLock ? CapsLockState : 0) | (numLock ? NumLockState : 0) |
                            (scrollLock ? ScrollLockState : 0));
  return DomKey{.code = code,
                .text = static_cast<char32_t>(text),
                .locks = locks,
                .altGraph = altGraph != 0,
                .composing = composing != 0,
                .meta = meta != 0,
                .repeat = repeat != 0,
                .name = name};
}

}  // namespace

WebHost::WebHost() {
  host = this;
  char query[AddressBytes];
  char fragment[AddressBytes];
  page_address(0, query, AddressBytes);
  page_address(1, fragment, AddressBytes);
  fit_ = FitOfAddress(query, fragment);
  page_start();
  if (KeysOfAddress(query, fragment)) ShowStrip(true);
}

WebHost::~WebHost() {
  host = nullptr;
}

std::string WebHost::CommandTail() const {
  char query[AddressBytes];
  char fragment[AddressBytes];
  page_address(0, query, AddressBytes);
  page_address(1, fragment, AddressBytes);
  return CommandTailOfAddress(query, fragment);
}

void WebHost::EnableSound() {
  sound_ = true;
  page_sound();
}

void WebHost::BeginRun() {
  keyboard_.Clear();
  queue_.Clear();
  flagsDue_ = true;
  running_ = true;
}

void WebHost::AwaitRestart() {
  restart_ = false;
  while (!restart_) {
    waitingForInput_ = true;
    SendTones();
    page_wait(-1);
  }
  waitingForInput_ = false;
  page_running();
}

uint64_t WebHost::NowUs() {
  return debt_.NowUs(clock_.Us());
}

void WebHost::PassUs(uint32_t us) {
  if (!debt_.Add(us)) return;
  // A PC shows video memory while it is busy: the screen as it stands goes out before the
  // costs are slept off (the backdrop during the title box's opening sweep).
  Present(CurrentFrame());
  debt_.Settle([this] { return clock_.Us(); },
               [&](uint64_t realDeadlineUs) { Pump(realDeadlineUs, false); });
}

void WebHost::Poll() {
  Deliver();
}

void WebHost::WaitUntil(uint64_t deadlineUs, bool wakeOnInput) {
  // The program waits: what a flag change held back may go in now.
  queue_.Release();
  debt_.Wait(
      deadlineUs, [this] { return clock_.Us(); },
      [&](uint64_t realDeadlineUs) { Pump(realDeadlineUs, wakeOnInput); });
}

void WebHost::Pump(uint64_t realDeadlineUs, bool wakeOnInput) {
  for (;;) {
    bool delivered = Deliver();
    uint64_t now = clock_.Us();
    if (screen_.HasFrame() && screen_.PhaseChanged(now)) Show(screen_.PhaseAt(now));
    if (now >= realDeadlineUs || (wakeOnInput && delivered)) return;
    Read(now, wakeOnInput && realDeadlineUs == UINT64_MAX);
    uint64_t wake = std::min(realDeadlineUs, narrator_.DueUs());
    waitingForInput_ = wakeOnInput;
    waitingForKey_ = wakeOnInput && realDeadlineUs == UINT64_MAX;
    SendTones();
    page_wait(wake == UINT64_MAX ? -1.0 : static_cast<double>(wake - now) / 1000.0);
    waitingForInput_ = false;
    waitingForKey_ = false;
  }
}

// Hands the machine what the page's keyboard gave, through the queue; true when anything
// went in.
bool WebHost::Deliver() {
  if (flagsDue_) {
    flagsDue_ = false;
    SetShiftFlags(keyboard_.Flags());
  }
  for (const HostInput& input : keyboard_.Take()) queue_.Add(input);
  return queue_.Deliver();
}

void WebHost::Present(const Frame& frame) {
  if (!screen_.Present(frame)) return;
  Show(screen_.PhaseAt(clock_.Us()));
  narrator_.Presented(clock_.Us());
}

// The rows that changed since the page was given them last go to it, each alone; then
// the number of rows, when that changed, and the announcement.
void WebHost::Read(uint64_t nowUs, bool waitingForKey) {
  std::string announcement;
  if (!screen_.HasFrame() || !narrator_.Read(screen_.Kept(), nowUs, waitingForKey, announcement))
    return;
  const std::vector<std::string>& rows = narrator_.Rows();
  size_t had = readRows_.size();
  readRows_.resize(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i < had && readRows_[i] == rows[i]) continue;
    readRows_[i] = rows[i];
    page_row(static_cast<int>(i), rows[i].c_str());
  }
  if (rows.size() != had) page_rows(static_cast<int>(rows.size()));
  if (!announcement.empty()) page_say(announcement.c_str());
}

void WebHost::Resize(double spaceWidth, double spaceHeight, double ratio) {
  spaceWidth_ = spaceWidth;
  spaceHeight_ = spaceHeight;
  ratio_ = ratio;
  if (openingRatio_ == 0) openingRatio_ = ratio;
  Place();
}

// Before the first picture, the size of the 80x25 text screen's. Nothing before the page
// has given the space (after the first picture): the canvas keeps the page's own size.
void WebHost::Place() {
  if (openingRatio_ == 0) return;
  Frame text{nullptr, 80, 25, 3, false, 0, 0, 0, 0};
  Size picture{PictureWidth(text), PictureHeight(text, VgaFont())};
  if (screen_.Width() > 0) picture = {screen_.Width(), screen_.Height()};
  PagePlacement placement =
      PlaceOnPage(spaceWidth_, spaceHeight_, ratio_, openingRatio_, picture, fit_);
  if (placement == placed_) return;
  placed_ = placement;
  page_place(placement.canvasWidth, placement.canvasHeight, placement.cssWidth, placement.cssHeight,
             placement.smooth);
  // A canvas of a new size starts blank: the whole picture onto it.
  if (screen_.Width() > 0) {
    int whole[4] = {0, 0, screen_.Width(), screen_.Height()};
    page_draw(screen_.Rgba(), screen_.Width(), screen_.Height(), whole, 1);
  }
}

void WebHost::Show(BlinkPhase phase) {
  int width = screen_.Width();
  int height = screen_.Height();
  const std::vector<PixelRect>& changed = screen_.Draw(phase);
  if (screen_.Width() != width || screen_.Height() != height) Place();
  int rects[4 * MaxDamageRects];  // x, y, w, h of each
  size_t count = std::min(changed.size(), MaxDamageRects);
  for (size_t i = 0; i < count; ++i) {
    rects[4 * i] = changed[i].x;
    rects[4 * i + 1] = changed[i].y;
    rects[4 * i + 2] = changed[i].w;
    rects[4 * i + 3] = changed[i].h;
  }
  if (count > 0) {
    page_draw(screen_.Rgba(), screen_.Width(), screen_.Height(), rects, static_cast<int>(count));
  }
  shown_ = ShownInfoOf(screen_.Kept(), phase, screen_.Draws());
  ScheduleBlink();
}

// The timer is set again only when there is a change to come or one was set: a screen
// with nothing blinking costs the page no call.
void WebHost::ScheduleBlink() {
  uint64_t now = clock_.Us();
  uint64_t next = running_ ? screen_.NextChangeUs(now) : UINT64_MAX;
  double ms = next == UINT64_MAX ? -1.0 : static_cast<double>(next - std::min(next, now)) / 1000.0;
  if (ms < 0 && blinkMs_ < 0) return;
  blinkMs_ = ms;
  page_blink(ms);
}

void WebHost::BlinkDue() {
  if (!running_ || !screen_.HasFrame()) return;
  uint64_t now = clock_.Us();
  if (screen_.PhaseChanged(now)) {
    Show(screen_.PhaseAt(now));
  } else {
    ScheduleBlink();  // the timer came early
  }
}

void WebHost::ToneOn(uint32_t hz) {
  if (hz == 0) {
    ToneOff();
    return;
  }
  if (!sound_) return;
  Tone(PitFrequencyHz(PitDivisor(hz)));
  toneOn_ = true;
}

void WebHost::ToneOff() {
  if (!sound_) return;
  Tone(SilentHz);
  toneOn_ = false;
}

// Places the change on the audio timeline, as the native speaker does, and keeps it for
// the page; before the browser has started the audio the change is only noted. The audio
// and real clocks are read once for the changes made between two waits, microseconds
// apart in real time: the emulated costs between them still space the changes out.
void WebHost::Tone(double hz) {
  if (toneCount_ == MaxTones) SendTones();
  if (toneCount_ == 0) {
    audioUs_ = page_audio_us();
    tonesRealUs_ = clock_.Us();
  }
  double at = -1;
  if (audioUs_ >= 0) {
    at = static_cast<double>(schedule_.Place(debt_.NowUs(tonesRealUs_),
                                             static_cast<uint64_t>(audioUs_), hz > 0 && !toneOn_));
  }
  tones_[2 * toneCount_] = hz;
  tones_[2 * toneCount_ + 1] = at;
  ++toneCount_;
}

// The tone changes kept go to the page in one call, before the program waits, with how
// each is played.
void WebHost::SendTones() {
  if (toneCount_ == 0) return;
  PlanToneSteps(tones_, toneCount_, toneSteps_);
  page_tones(tones_, toneSteps_, toneCount_);
  toneCount_ = 0;
}

void WebHost::End(const Frame& frame, const Ending& ending) {
  if (toneOn_) ToneOff();
  running_ = false;
  screen_.Present(frame);
  Show({true, true});  // the last screen stays as it is, with nothing blinking
  narrator_.Presented(clock_.Us());
  Read(clock_.Us(), true);
  page_ended(ending.status, ending.keepScreen);
}

bool WebHost::WaitingForKey() const {
  return running_ && waitingForKey_ && !keyboard_.Pending() && queue_.Empty() &&
         PeekWord(BiosDataSeg, KbHead) == PeekWord(BiosDataSeg, KbTail);
}

void WebHost::InputCame() {
  if (waitingForInput_) page_wake();
}

bool WebHost::KeyDown(const DomKey& key) {
  bool keep = keyboard_.KeyDown(key);
  if (running_) {
    if (keyboard_.Pending()) InputCame();
    return keep;
  }
  // Between runs any key but a modifier starts the program again; not the key that ended
  // the run, still held and repeating.
  if (key.meta || key.repeat || ModifierOf(PcKeyOfCode(key.code))) return keep;
  restart_ = true;
  InputCame();
  return true;
}

bool WebHost::KeyUp(const DomKey& key) {
  bool keep = keyboard_.KeyUp(key);
  if (running_ && keyboard_.Pending()) InputCame();
  return keep;
}

void WebHost::Blur() {
  keyboard_.Blur();
  if (running_ && keyboard_.Pending()) InputCame();
}

void WebHost::Click() {
  if (running_) return;
  restart_ = true;
  InputCame();
}

void WebHost::StripKey(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(PageStripKeys))) return;
  if (!running_) {
    Click();  // a tap starts the program again, as a key does
    return;
  }
  keyboard_.Tap(PageStripKeys[index].key);
  InputCame();
}

void WebHost::Typed(char32_t text) {
  if (!running_) {
    Click();
    return;
  }
  keyboard_.Typed(text);
  if (keyboard_.Pending()) InputCame();
}

void WebHost::ShowStrip(bool shown) {
  strip_ = shown;
  page_strip(shown);
}

void WebHost::Touched() {
  if (!strip_) ShowStrip(true);
}

void WebHost::SwitchStrip() {
  ShowStrip(!strip_);
}

// A point of the canvas as the cell under it, the nearest for a point beside it.
void WebHost::Pointer(PointerAct act, double x, double y, bool ctrl) {
  if (act == PointerAct::Up) {
    dragging_ = false;
    return;
  }
  if (!screen_.HasFrame() || placed_.cssWidth <= 0 || placed_.cssHeight <= 0) return;
  const Frame& frame = screen_.Kept();
  Cell cell{
      std::clamp(static_cast<int>(x * frame.columns / placed_.cssWidth), 0, frame.columns - 1),
      std::clamp(static_cast<int>(y * frame.rows / placed_.cssHeight), 0, frame.rows - 1)};
  switch (act) {
    case PointerAct::Down:
      selection_.Start(cell, ctrl ? SelectionShape::Rectangle : SelectionShape::Runs);
      dragging_ = true;
      break;
    case PointerAct::Move:
      if (!dragging_) return;
      selection_.Extend(cell);
      break;
    case PointerAct::Word:
      selection_.SelectWord(frame, cell);
      dragging_ = false;
      break;
    case PointerAct::Up:
      break;
  }
  if (screen_.Select(selection_)) Show(screen_.PhaseAt(clock_.Us()));
}

const std::string& WebHost::SelectedText() {
  copied_ = screen_.HasFrame() ? daltrove::SelectedText(screen_.Kept(), selection_) : "";
  return copied_;
}

// The pasted keys come after what was typed before the paste.
void WebHost::Paste(const char* utf8) {
  if (!running_) return;
  for (const HostInput& input : keyboard_.Take()) queue_.Add(input);
  for (const HostInput& input : PasteKeystrokes(utf8)) queue_.Add(input);
  InputCame();
}

}  // namespace daltrove

// The page's events, called by page.js while the program waits.
extern "C" {

EMSCRIPTEN_KEEPALIVE int PageKeyDown(const char* code, const char* name, int text, int capsLock,
                                     int numLock, int scrollLock, int altGraph, int composing,
                                     int meta, int repeat) {
  using daltrove::host;
  return host && host->KeyDown(daltrove::KeyOf(code, name, text, capsLock, numLock, scrollLock,
                                               altGraph, composing, meta, repeat));
}

EMSCRIPTEN_KEEPALIVE int PageKeyUp(const char* code, const char* name, int capsLock, int numLock,
                                   int scrollLock, int meta) {
  using daltrove::host;
  return host &&
         host->KeyUp(daltrove::KeyOf(code, name, 0, capsLock, numLock, scrollLock, 0, 0, meta, 0));
}

EMSCRIPTEN_KEEPALIVE void PageBlink() {
  if (daltrove::host) daltrove::host->BlinkDue();
}

EMSCRIPTEN_KEEPALIVE void PageTyped(int text) {
  if (daltrove::host) daltrove::host->Typed(static_cast<char32_t>(text));
}

// The strip's keys by index: their names and faces, null past the last; a tap.
EMSCRIPTEN_KEEPALIVE const char* PageStripKeyName(int i) {
  return i >= 0 && i < static_cast<int>(std::size(daltrove::PageStripKeys))
             ? daltrove::PageStripKeys[i].name
             : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* PageStripKeyFace(int i) {
  return i >= 0 && i < static_cast<int>(std::size(daltrove::PageStripKeys))
             ? daltrove::PageStripKeys[i].face
             : nullptr;
}

EMSCRIPTEN_KEEPALIVE void PageStripKey(int i) {
  if (daltrove::host) daltrove::host->StripKey(i);
}

EMSCRIPTEN_KEEPALIVE void PageTouched() {
  if (daltrove::host) daltrove::host->Touched();
}

EMSCRIPTEN_KEEPALIVE void PageSwitchStrip() {
  if (daltrove::host) daltrove::host->SwitchStrip();
}

// act: 0 down, 1 moved, 2 up, 3 a double-click.
EMSCRIPTEN_KEEPALIVE void PagePointer(int act, double x, double y, int ctrl) {
  if (daltrove::host && act >= 0 && act <= 3)
    daltrove::host->Pointer(static_cast<daltrove::WebHost::PointerAct>(act), x, y, ctrl != 0);
}

EMSCRIPTEN_KEEPALIVE const char* PageSelectedText() {
  return daltrove::host ? daltrove::host->SelectedText().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE void PagePaste(const char* utf8) {
  if (daltrove::host) daltrove::host->Paste(utf8);
}

// The icon of a size and the manifest, as data URLs, for the page's head.
EMSCRIPTEN_KEEPALIVE const char* PageIconUrl(int pixels) {
  static std::string url;
  url = daltrove::IconUrl(pixels);
  return url.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* PageManifestUrl(const char* pageUrl) {
  static std::string url;
  url = daltrove::ManifestUrl(pageUrl);
  return url.c_str();
}

EMSCRIPTEN_KEEPALIVE void PageBlur() {
  if (daltrove::host) daltrove::host->Blur();
}

EMSCRIPTEN_KEEPALIVE void PageClick() {
  if (daltrove::host) daltrove::host->Click();
}

EMSCRIPTEN_KEEPALIVE void PageResize(double spaceWidth, double spaceHeight, double ratio) {
  if (daltrove::host) daltrove::host->Resize(spaceWidth, spaceHeight, ratio);
}

EMSCRIPTEN_KEEPALIVE int PageWaitingForKey() {
  return daltrove::host && daltrove::host->WaitingForKey();
}

EMSCRIPTEN_KEEPALIVE const daltrove::ShownInfo* PageShown() {
  return daltrove::host ? &daltrove::host->Shown() : nullptr;
}

// The test hook's record by name: the name and the byte offset of field i, null and -1
// past the last.
EMSCRIPTEN_KEEPALIVE const char* PageShownFieldName(int i) {
  return i >= 0 && i < static_cast<int>(std::size(daltrove::ShownInfoFields))
             ? daltrove::ShownInfoFields[i].name
             : nullptr;
}

EMSCRIPTEN_KEEPALIVE int PageShownFieldOffset(int i) {
  return i >= 0 && i < static_cast<int>(std::size(daltrove::ShownInfoFields))
             ? static_cast<int>(daltrove::ShownInfoFields[i].offset)
             : -1;
}
}
