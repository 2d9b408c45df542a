// Temporary bodies so that the tree links while the toolkit is being written.
#include "host/trellis/Trellis.h"

// The signal and image loader members here are also defined in Signal.cpp and ImageLoader.cpp. A
// program may hold only one definition of each, so link either those files or these bodies.
SlotHolder::~SlotHolder() {}
void SlotHolder::connectTo(BasicSignal*) {}
void SlotHolder::disconnectFrom(BasicSignal*) {}
void SlotHolder::disconnectAll() {}
void SlotHolder::ForgetSignal(BasicSignal*) {}
BasicSignal::~BasicSignal() {}
void BasicSignal::disconnect(SlotHolder*) {}
void BasicSignal::disconnectAll() {}
// Stays 0 because AddConnection records nothing.
int BasicSignal::GetConnectionCount() const { return 0; }
void BasicSignal::AddConnection(BasicConnection*) {}
// The function pointer is not called, so no slot runs; the typed signals below do not even get as
// far as Raise.
void BasicSignal::Raise(void (*)(BasicConnection*, void*), void*) {}
void BasicSignal::Sweep() {}
void Signal0::operator()() {}
void Signal1::operator()(uint32_t) {}

// Null for any size. MakeScrollBarBitmap calls through the easel without a test, so it needs a
// real one before it can run.
IEasel* IEasel::Create(int, int) { return nullptr; }
// XLineBreak::FitBytes accepts a null font and then reports the whole text as fitting, so text
// given this result is not wrapped by width.
ITTFont* XFontCreate::CreateFontA(const char*, int, int, int, int, int, int) { return nullptr; }
void XFontCreate::ReleaseFont(ITTFont*) {}
ITTFont* XFontCreate::GetDefaultFont() { return nullptr; }
// There is no loader object, so code that calls members on the result, as MakeScrollBarBitmap
// does, cannot run against this body.
CImageLoader* CImageLoader::GetInstance() { return nullptr; }
void CImageLoader::SetDataRoot(const char*) {}
// A literal rather than null: callers can read it as a string at once and have nothing to free.
const char* CImageLoader::GetDataRoot() const { return ""; }
IBitmap* CImageLoader::LoadImageA(const char*) { return nullptr; }
IBitmap* CImageLoader::CreateImage(int, int, const unsigned char*) { return nullptr; }
void CImageLoader::FreeImage(IBitmap*) {}
// No use and no image is counted, which agrees with LoadImageA and CreateImage handing out null.
int CImageLoader::GetUseCount(const IBitmap*) const { return 0; }
int CImageLoader::GetImageCount() const { return 0; }

// Only the pointer is stored. The parent is not told of its new child, so GetChild on it still
// answers null.
XWindow::XWindow(XWindow* parent) : m_parent(parent) {}
XWindow::~XWindow() {}
void XWindow::AddWindow(XWindow*) {}
// False because AddWindow keeps no child that could be removed.
bool XWindow::RemoveWindow(XWindow*) { return false; }
// Besides the constructor, the one XWindow body here that changes state. It replaces the pointer
// without telling the old or the new parent.
void XWindow::SetParent(XWindow* parent) { m_parent = parent; }
XWindow* XWindow::FindWindowByID(int) { return nullptr; }
XWindow* XWindow::GetChild(int) const { return nullptr; }
void XWindow::BringToTopLevel() {}
XWindow* XWindow::GetTopLevelWindow() { return nullptr; }
bool XWindow::IsChildOf(const XWindow*) const { return false; }
void XWindow::Release() {}
void XWindow::SetWindowPos(const RECT*) {}
// An empty rectangle, right no greater than left; DrawScrollPart returns at once when given one.
RECT XWindow::GetClientRect() const { return RECT{0, 0, 0, 0}; }
void XWindow::MoveWindow(int, int) {}
void XWindow::InvalidRect(const RECT*) {}
void XWindow::SetWindowTextA(const char*) {}
void XWindow::SetVisible(bool) {}
// Does not depend on SetVisible, which discards its argument; SetEnabled and IsEffectivelyEnabled
// below are paired in the same way.
bool XWindow::IsShown() const { return false; }
void XWindow::SetEnabled(bool) {}
bool XWindow::IsEffectivelyEnabled() const { return false; }
void XWindow::SetFocus() {}
bool XWindow::IsGlobalFocus() const { return false; }
void XWindow::SetCapture() {}
bool XWindow::IsCapture() const { return false; }
void XWindow::ReleaseCapture() {}
void XWindow::SetCursor(int) {}
POINT XWindow::GetCursor() { return POINT{0, 0}; }
void XWindow::SetActive() {}
void XWindow::SetWndTraits(unsigned, int) {}
void XWindow::SetMask(bool) {}
void XWindow::SetAlpha(int) {}
void XWindow::SetBitmap(IBitmap*) {}
void XWindow::SetForeColor(WPixel) {}
void XWindow::SetBackColor(WPixel) {}
void XWindow::ClearBackColor() {}
void XWindow::SetFont(ITTFont*) {}
XWindow* XWindow::GetMouseHolder() const { return nullptr; }
void XWindow::SetMouseMove() {}
void XWindow::SetBitmapPath(const char*) {}
void XWindow::LoadAllImage() {}
void XWindow::LoadStockProperty(IResObject*) {}
void XWindow::DestroyWindow() {}
void XWindow::OnMouseDown(int, unsigned, POINT) {}
void XWindow::OnMouseUp(int, unsigned, POINT) {}
void XWindow::OnMouseMove(int, unsigned, POINT) {}
void XWindow::OnMouseWheel(unsigned, int, POINT) {}
void XWindow::OnKeyDown(unsigned, unsigned) {}
void XWindow::OnChar(unsigned, unsigned) {}
void XWindow::OnMouseEnter() {}
void XWindow::OnMouseExit() {}
void XWindow::OnSetFocus() {}
void XWindow::OnKillFocus() {}
void XWindow::OnEraseBkgnd(IEasel*, const RECT*) {}
void XWindow::OnDraw(IEasel*, const RECT*) {}
// The one int query here that answers -1 instead of 0. The bitmap is not looked at, so null gives
// the same answer.
int XWindow::PrepareBitmapFlags(IBitmap*) const { return -1; }
void XWindow::LeaveInteraction() {}
void XWindow::OffsetTree(int, int) {}
void XWindow::DetachFromParent() {}

XDesktop::XDesktop() {}
XDesktop::~XDesktop() {}
void XDesktop::SetSize(int, int) {}
void XDesktop::FeedMouseDown(int, POINT, unsigned) {}
void XDesktop::FeedMouseUp(int, POINT, unsigned) {}
void XDesktop::FeedMouseMove(POINT, unsigned) {}
void XDesktop::FeedMouseWheel(int, POINT, unsigned) {}
void XDesktop::FeedKeyDown(unsigned, unsigned) {}
void XDesktop::FeedChar(unsigned, unsigned) {}
void XDesktop::Click(POINT, int) {}
XWindow* XDesktop::GetWindowFromPoint(POINT) { return nullptr; }
int XDesktop::GetCurrentCursor() const { return 0; }
// False on each call, with nothing drawn; RenderAll has no result by which a caller could tell.
bool XDesktop::Render() { return false; }
void XDesktop::RenderAll() {}
// False tells the caller that no file was written; the path is not read.
bool XDesktop::SavePng(const char*) { return false; }
void XDesktop::SetDesktopColor(WPixel) {}
// Does not go through MakeScrollBarBitmap, so a caller must be ready for null.
IBitmap* XDesktop::GetSysScrollBarBitmap() { return nullptr; }
// Returned by value, so the text belongs to the caller and does not depend on the desktop's
// lifetime.
std::string XDesktop::DumpTree(const XWindow*) const { return std::string(); }
void XDesktop::FlushDeferred() {}
void XDesktop::DestroyAllWindows() {}
void XDesktop::InvalidateScreen(const RECT&) {}
void XDesktop::Forget(XWindow*) {}
void XDesktop::SetFocusWindow(XWindow*) {}
void XDesktop::SetCaptureWindow(XWindow*) {}
void XDesktop::SetDragTarget(XWindow*) {}
void XDesktop::BeginMove(XWindow*, POINT) {}
void XDesktop::UpdateMove(POINT) {}
void XDesktop::EndMove() {}
void XDesktop::DeferDelete(XWindow*) {}
bool XDesktop::InCallback() const { return false; }
void XDesktop::OnEraseBkgnd(IEasel*, const RECT*) {}

// The parent is handed up the chain: XGeneralMainWnd passes it to XMainWnd, which passes it to
// XWindow, where it ends up in m_parent.
XMainWnd::XMainWnd(XWindow* parent) : XWindow(parent) {}
void XMainWnd::OnKeyDown(unsigned, unsigned) {}
void XMainWnd::OnEscape() {}
XGeneralMainWnd::XGeneralMainWnd(XWindow* parent) : XMainWnd(parent) {}
void XGeneralMainWnd::LoadStockProperty(IResObject*) {}
void XGeneralMainWnd::OnDraw(IEasel*, const RECT*) {}

XButton::XButton(XWindow* parent) : XWindow(parent) {}
XButton::~XButton() {}
void XButton::SetStateBitmap(int, IBitmap*) {}
// Null for each state, whatever SetStateBitmap was given before.
IBitmap* XButton::GetStateBitmap(int) const { return nullptr; }
void XButton::SetStateForeColor(int, WPixel) {}
// A default-constructed colour for each state, since SetStateForeColor stores none.
WPixel XButton::GetStateForeColor(int) const { return WPixel(); }
void XButton::SetStateImagePath(int, const char*) {}
// Empty text rather than the null of GetStateBitmap, so the result can be compared as a string
// without a test.
const char* XButton::GetStateImagePath(int) const { return ""; }
int XButton::GetState() const { return 0; }
// Touches no signal and no state; the mouse and key handlers below do not call it either.
void XButton::Click() {}
void XButton::LoadAllImage() {}
void XButton::LoadStockProperty(IResObject*) {}
void XButton::OnMouseDown(int, unsigned, POINT) {}
void XButton::OnMouseUp(int, unsigned, POINT) {}
void XButton::OnMouseEnter() {}
void XButton::OnMouseExit() {}
void XButton::OnKeyDown(unsigned, unsigned) {}
void XButton::OnEraseBkgnd(IEasel*, const RECT*) {}
void XButton::OnDraw(IEasel*, const RECT*) {}
void XButton::ShowState() {}

XStatic::XStatic(XWindow* parent) : XWindow(parent) {}
void XStatic::LoadStockProperty(IResObject*) {}
void XStatic::OnDraw(IEasel*, const RECT*) {}
XImage::XImage(XWindow* parent) : XWindow(parent) {}

XEdit::XEdit(XWindow* parent) : XWindow(parent) {}
void XEdit::SetMaxLen(int) {}
void XEdit::SetMultiLine(bool) {}
void XEdit::SetPassword(bool) {}
void XEdit::SetText(const char*) {}
void XEdit::doSelAll() {}
void XEdit::SetSel(int, int) {}
// Start and end are both 0, which describes an empty selection at the front even after SetSel or
// doSelAll.
int XEdit::GetSelStart() const { return 0; }
int XEdit::GetSelEnd() const { return 0; }
// False reports that the text was left as it was.
bool XEdit::ReplaceSel(const char*) { return false; }
void XEdit::LoadStockProperty(IResObject*) {}
void XEdit::OnChar(unsigned, unsigned) {}
void XEdit::OnKeyDown(unsigned, unsigned) {}
void XEdit::OnMouseDown(int, unsigned, POINT) {}
void XEdit::OnMouseMove(int, unsigned, POINT) {}
void XEdit::OnMouseUp(int, unsigned, POINT) {}
void XEdit::OnMouseEnter() {}
void XEdit::OnMouseExit() {}
void XEdit::OnSetFocus() {}
void XEdit::OnKillFocus() {}
void XEdit::OnDraw(IEasel*, const RECT*) {}

XCheckBox::XCheckBox(XWindow* parent) : XWindow(parent) {}
XCheckBox::~XCheckBox() {}
// The value is dropped, so a check set here cannot be read back through this body's effects.
void XCheckBox::SetCheck(int) {}
void XCheckBox::SetCheckBitmaps(IBitmap*, IBitmap*) {}
void XCheckBox::LoadAllImage() {}
void XCheckBox::LoadStockProperty(IResObject*) {}
void XCheckBox::OnMouseDown(int, unsigned, POINT) {}
void XCheckBox::OnMouseUp(int, unsigned, POINT) {}
void XCheckBox::OnMouseEnter() {}
void XCheckBox::OnMouseExit() {}
void XCheckBox::OnKeyDown(unsigned, unsigned) {}
void XCheckBox::OnDraw(IEasel*, const RECT*) {}

XScrollBar::XScrollBar(XWindow* parent) : XWindow(parent) {}
void XScrollBar::SetScrollRange(int, int) {}
// The position is neither stored nor clamped to a range, and no repaint is asked for.
void XScrollBar::SetScrollPos(int) {}
void XScrollBar::SetVisibleCount(int) {}
void XScrollBar::SetLineStep(int) {}
void XScrollBar::SetSize(int) {}
void XScrollBar::SetStyle(int) {}
void XScrollBar::Refresh() {}
void XScrollBar::Attach(XWindow*) {}
void XScrollBar::LineUp() {}
void XScrollBar::LineDown() {}
void XScrollBar::PageUp() {}
void XScrollBar::PageDown() {}
void XScrollBar::LoadStockProperty(IResObject*) {}
void XScrollBar::OnMouseDown(int, unsigned, POINT) {}
void XScrollBar::OnMouseMove(int, unsigned, POINT) {}
void XScrollBar::OnMouseUp(int, unsigned, POINT) {}
void XScrollBar::OnMouseWheel(unsigned, int, POINT) {}
void XScrollBar::OnDraw(IEasel*, const RECT*) {}
void XScrollBar::OnEraseBkgnd(IEasel*, const RECT*) {}
// The up button, down button and thumb share the same empty rectangle at the origin, so no point
// lies inside any of them.
RECT XScrollBar::GetUpButtonRect() const { return RECT{0, 0, 0, 0}; }
RECT XScrollBar::GetDownButtonRect() const { return RECT{0, 0, 0, 0}; }
RECT XScrollBar::GetThumbRect() const { return RECT{0, 0, 0, 0}; }
void XScrollBar::MoveTo(int) {}
// Both lengths are 0, and so is their difference: code that scales a position by track minus thumb
// has to test for zero before dividing.
int XScrollBar::TrackLength() const { return 0; }
int XScrollBar::ThumbLength() const { return 0; }

// Colour and font are kept but the text is not read. m_width starts at 0, in line with the 0 that
// GetWidth returns.
XItemText::XItemText(const char*, WPixel color, ITTFont* font)
    : m_color(color), m_font(font), m_width(0) {}
// The length is ignored along with the text, so this overload builds the same item as the one
// above.
XItemText::XItemText(const char*, int, WPixel color, ITTFont* font)
    : m_color(color), m_font(font), m_width(0) {}
int XItemText::GetWidth() const { return 0; }
int XItemText::GetHeight() const { return 0; }
void XItemText::Draw(IEasel*, int, int) const {}
// Answers 0 even when the flag is true, unlike XLineBreak::FitBytes, which then takes at least one
// character of a non-empty text. A loop that advances by this result would not move forward.
int XItemText::FitBytes(int, bool) const { return 0; }
// No new item is made, so the caller gets nothing to own and must test before use.
XItem* XItemText::Slice(int, int) const { return nullptr; }
XItemContainer::XItemContainer(XWindow* parent) : XWindow(parent) {}
XItemContainer::~XItemContainer() {}
void XItemContainer::SetAutoWrap(bool) {}
void XItemContainer::SetMargin(int) {}
void XItemContainer::SetRowSpacing(int) {}
void XItemContainer::SetScrollBar(XScrollBar*) {}
void XItemContainer::Clear() {}
void XItemContainer::NewLine() {}
// The pointer is neither stored nor deleted, so the container takes no ownership and its counts
// stay 0.
void XItemContainer::AddItem(XItem*) {}
void XItemContainer::AddLine(const std::vector<XItem*>&) {}
int XItemContainer::GetItemCount(int) const { return 0; }
XItem* XItemContainer::GetItem(int, int) const { return nullptr; }
// Not const, like GetContentHeight below, so neither can be called through a const container,
// while GetItemCount can.
int XItemContainer::GetRowCount() { return 0; }
int XItemContainer::GetContentHeight() { return 0; }
void XItemContainer::ScrollToEnd() {}
int XItemContainer::GetScrollOffset() const { return 0; }
void XItemContainer::SetWindowPos(const RECT*) {}
void XItemContainer::LoadStockProperty(IResObject*) {}
void XItemContainer::OnMouseWheel(unsigned, int, POINT) {}
void XItemContainer::OnDraw(IEasel*, const RECT*) {}
// Both strings arrive by value and are gone when the call returns.
void XTagAttributes::Add(std::string, std::string) {}
// Null for any name, even one just added; callers must test it before reading it as text.
const char* XTagAttributes::Get(const char*) const { return nullptr; }
CTagParserText::CTagParserText() {}
CTagParserText::~CTagParserText() {}
void CTagParserText::SetDefaultFont(ITTFont*) {}
ITTFont* CTagParserText::GetDefaultFont() const { return nullptr; }
XItem* CTagParserText::CreateItem(const XTagAttributes&, const char*, int) { return nullptr; }
// The output colour is not written, so a caller has to check the result or give the variable a
// value beforehand.
bool CTagParserText::ParseColor(const char*, WPixel*) { return false; }
// The container is remembered but ParseLine does not reach it, so parsing adds no rows.
XLineParser::XLineParser(XItemContainer* container) : m_container(container) {}
void XLineParser::RegisterTag(const char*, CTagParser*) {}
void XLineParser::SetPlainStyle(WPixel, ITTFont*) {}
bool XLineParser::ParseLine(const char*, int) { return false; }

// Null for any resource; the parent windows passed in are left untouched.
XWindow* CTrellisHelper::CreateXWindow(XWindow*, IResObject*, int, XWindow*) { return nullptr; }
bool CTrellisHelper::CreateStockProperty(XWindow*, IResObject*, int) { return false; }
// There is no desktop to hand out, so code that feeds input or renders through this result must
// check it first.
XDesktop* CTrellisHelper::GetGameDesktop() { return nullptr; }
XWindow* CTrellisHelper::CreateStockWindow(const char*, XWindow*) { return nullptr; }
// Null, not empty text, for any type number, so it must not go straight into a string comparison.
const char* CTrellisHelper::GetTypeKeyword(int) { return nullptr; }
// The single definition of the global helper; other sources may only declare it extern.
CTrellisHelper g_trellisHelper;
