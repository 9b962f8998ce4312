#include "Button.h"

#include "LayoutContext.h"
#include "Wide.h"

TButton::TButton(TComponent* Owner) : TWinControl(Owner)
{
    SetTabStop(true);
}

void TButton::SetCaption(std::string caption)
{
    FCaption = std::move(caption);
    if (HandleAllocated())
        SetWindowTextW(Handle(), Wide(FCaption).c_str());
}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

void TButton::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"BUTTON");
    Params.Style |= WS_TABSTOP | BS_PUSHBUTTON;
    Params.Caption = Wide(FCaption);
}

bool TButton::ReflectedMessage(TMessage& Message)
{
    if (Message.Msg != WM_COMMAND || HIWORD(Message.WParam) != BN_CLICKED)
        return false;
    Click();
    Message.Result = 0;
    return true;
}

// The system's button does nothing with Enter itself (Space it handles on its own).
bool TButton::DialogKey(WORD Key)
{
    if (Key != VK_RETURN)
        return false;
    Click();
    return true;
}

bool TButton::ReadProperty(const TLayoutProperty& property, const TLayoutContext& context)
{
    if (property.Name == "Caption")
        FCaption = context.String(property);
    else if (property.Name == "OnClick")
        OnClick = context.Method<TNotifyEvent>(property);
    else
        return TWinControl::ReadProperty(property, context);
    return true;
}
