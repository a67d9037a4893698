#pragma once

// The one log line every link writes when a socket operation fails; the text
// reads as the socket library's exception text would ("bind: Cannot assign
// requested address").

#include <QDebug>

#include <boost/system/error_code.hpp>
#include <boost/system/system_error.hpp>

namespace zq {

inline void LogLinkException(const char *text)
{
    qDebug("Exception: %s", text);
}

inline void LogLinkError(const boost::system::error_code &ec, const char *operation)
{
    LogLinkException(boost::system::system_error(ec, operation).what());
}

} // namespace zq
