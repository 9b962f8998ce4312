#pragma once
// TButton: the system's push button. It is never a default button: Enter
// presses it only while it has the focus.
#include <string>

#include "Control.h"
#include "Events.h"

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* Owner);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string caption);

    // What a press by mouse, Space or Enter does: runs OnClick.
    virtual void Click();

    TNotifyEvent OnClick;

    bool ReadProperty(const TLayoutProperty& property, const TLayoutContext& context) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    bool ReflectedMessage(TMessage& Message) override;
    bool DialogKey(WORD Key) override;

private:
    std::string FCaption;
};
