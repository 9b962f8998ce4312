#pragma once
// The event handlers a form publishes by name, so that its layout can bind
// "OnShow = FormShow" to the form's own member function.
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TPublishedMethods {
public:
    enum class TLookup { Found, Missing, WrongSignature };

    // The closure keeps the form's address only; it is called once the form
    // is fully constructed (events never fire while a layout is read).
    template <class Form, class... Args>
    TPublishedMethods& Add(std::string name, Form* form, void (Form::*method)(Args...))
    {
        std::function<void(Args...)> closure = [form, method](Args... args) {
            (form->*method)(std::forward<Args>(args)...);
        };
        FMethods.push_back({std::move(name), std::any(std::move(closure))});
        return *this;
    }

    template <class Event> TLookup Find(std::string_view name, Event& event) const
    {
        for (const auto& [methodName, closure] : FMethods) {
            if (methodName != name)
                continue;
            if (const Event* typed = std::any_cast<Event>(&closure)) {
                event = *typed;
                return TLookup::Found;
            }
            return TLookup::WrongSignature;
        }
        return TLookup::Missing;
    }

private:
    std::vector<std::pair<std::string, std::any>> FMethods;
};
