// Linked into a build of the program whose crypto library cannot allocate a
// digest once the start-up has made its one to see that SHA-256 works: every
// hash after that fails, as when memory runs out.
#include <atomic>

#include <openssl/evp.h>

extern "C" EVP_MD_CTX* __real_EVP_MD_CTX_new(void);
extern "C" EVP_MD_CTX* __wrap_EVP_MD_CTX_new(void)
{
    static std::atomic<int> made{0};
    return made.fetch_add(1) == 0 ? __real_EVP_MD_CTX_new() : nullptr;
}
