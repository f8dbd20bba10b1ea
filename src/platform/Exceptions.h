// The exception family: every failure carries its message text and its class name.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
    // The class name as a user or a tool sees it, e.g. "EReadError".
    virtual const char* ClassName() const { return "Exception"; }
};

#define QUELLORA_EXCEPTION(Name, Base)                                  \
    class Name : public Base {                                          \
    public:                                                             \
        using Base::Base;                                               \
        const char* ClassName() const override { return #Name; }        \
    }

QUELLORA_EXCEPTION(EStreamError, Exception);
QUELLORA_EXCEPTION(EFilerError, EStreamError);
QUELLORA_EXCEPTION(EReadError, EFilerError);
QUELLORA_EXCEPTION(EInvalidImage, EFilerError);
QUELLORA_EXCEPTION(EFOpenError, EStreamError);
QUELLORA_EXCEPTION(EFCreateError, EStreamError);
QUELLORA_EXCEPTION(EStringListError, Exception);
QUELLORA_EXCEPTION(EInvalidOperation, Exception);

#undef QUELLORA_EXCEPTION

// An input/output failure reported by the operating system, with its error number.
class EInOutError : public Exception {
public:
    EInOutError(const std::string& message, int errorCode) : Exception(message), m_errorCode(errorCode) {}
    int ErrorCode() const { return m_errorCode; }
    const char* ClassName() const override { return "EInOutError"; }

private:
    int m_errorCode;
};
