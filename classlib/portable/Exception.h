#pragma once
// The class library's exceptions. Messages are UTF-8; the Win32 side converts
// them to UTF-16 only where a person sees them.
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// A resource of the module that the program asked for by name is missing.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};
