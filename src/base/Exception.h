#pragma once

#include <QString>
#include <exception>
#include <string>

// Base of every exception the program raises and shows to the user.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString &Message() const { return message_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Raised by the text conversions ("'%s' is not a valid integer value", "'%s' is not a valid date").
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Message with the first "%s" replaced by the argument.
QString FormatMessage(const QString &pattern, const QString &arg);

// Text from a file as a message may quote it: control characters shown escaped (\n, \t,
// \r, \xHH), and at most MaxQuotedLength characters, the last of them an ellipsis when
// the text was longer. Only the start of a long text is looked at.
constexpr int MaxQuotedLength = 64;
QString QuotedText(QStringView text);
