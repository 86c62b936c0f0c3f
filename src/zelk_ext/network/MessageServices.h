#pragma once
// Sending an invitation by e-mail or text message and posting to a
// microblogging service. Screens create a service, hold it in a SmartPtr,
// set themselves as its listener and send one message per button press; the
// outcome arrives through the listener's OnSendResult, possibly before Send
// returns. A listener that goes away first detaches itself (SetListener(null)).
//
// The back-ends of this build send nothing and report success at once.
#include <string>

#include "zelk/base/RefCounter.h"

class EmailServiceListener {
public:
    virtual void OnSendResult(bool /*success*/) {}

protected:
    ~EmailServiceListener() = default;
};

class SmsServiceListener {
public:
    virtual void OnSendResult(bool /*success*/) {}

protected:
    ~SmsServiceListener() = default;
};

class TwitterServiceListener {
public:
    virtual void OnSendResult(bool /*success*/) {}

protected:
    ~TwitterServiceListener() = default;
};

class EmailServiceBase : public Zelk::RefCounter {
public:
    // Whether the device can send this way; the game offers the button only then.
    virtual bool IsAvailable() = 0;
    // Texts are UTF-8. asHtml: the body is HTML rather than plain text.
    virtual void Send(const std::string& subject, const std::string& body, int asHtml) = 0;
    virtual void SetListener(EmailServiceListener* listener) { m_listener = listener; }

protected:
    EmailServiceListener* m_listener = nullptr;
};

class SmsServiceBase : public Zelk::RefCounter {
public:
    virtual bool IsAvailable() = 0;
    virtual void Send(const std::string& text) = 0;
    virtual void SetListener(SmsServiceListener* listener) { m_listener = listener; }

protected:
    SmsServiceListener* m_listener = nullptr;
};

class TwitterServiceBase : public Zelk::RefCounter {
public:
    virtual bool IsAvailable() = 0;
    virtual void Send(const std::string& message) = 0;
    virtual void SetListener(TwitterServiceListener* listener) { m_listener = listener; }

protected:
    TwitterServiceListener* m_listener = nullptr;
};

class DummyEmailService : public EmailServiceBase {
public:
    bool IsAvailable() override { return true; }
    void Send(const std::string&, const std::string&, int) override
    {
        if (m_listener) m_listener->OnSendResult(true);
    }
};

class DummySmsService : public SmsServiceBase {
public:
    bool IsAvailable() override { return true; }
    void Send(const std::string&) override
    {
        if (m_listener) m_listener->OnSendResult(true);
    }
};

class DummyTwitterService : public TwitterServiceBase {
public:
    bool IsAvailable() override { return true; }
    void Send(const std::string&) override
    {
        if (m_listener) m_listener->OnSendResult(true);
    }
};
