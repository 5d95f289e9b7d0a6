/*
 * Translates errno into a readable trace line, with one table for failed receives and another for
 * semaphores. Each check looks up the current errno and falls back to the bare number when its
 * table has no entry. Both read errno themselves instead of taking it as an argument, so they must
 * be called straight after the failing call, before another library call can change it.
 */
#include <cerrno>
#include <map>

#include "engine/base/Log.h"
#include "logic/net/GameServer.h"

namespace {

using Explanations = std::map<int, const char*>;

// The chat's receiver may still read this at exit.
[[clang::no_destroy]] const Explanations kReceiveErrors = {
    {EINTR, "A signal interrupted the recv() call."},
    {EBADF, "Bad file descriptor"},
    {EAGAIN, "s is nonblocking and recv() would block."},
    {EFAULT, "buf is an invalid pointer."},
    {EINVAL, "The socket was not bound using bind(), or an invalid flag was specified, or len was 0 or negative."},
    {ENOTSOCK, "s is not a socket descriptor."},
    {EMSGSIZE, "The message was too large to fit the specified buffer."},
    {EOPNOTSUPP, "MSG_OOB was specified on socket that does not support out of band data."},
    {ENETDOWN, "The network subsystem has failed."},
    {ENETRESET, "The connection is broken; the remote host reset."},
    {ECONNABORTED, "The virtual circuit was aborted because of a timeout or other failure."},
    {ECONNRESET, "The virtual circuit was reset by the remote host executing a hard or abortive close."},
    {ENOTCONN, "The socket is not connected."},
    {ESHUTDOWN, "The socket has been shut down."},
    {ETIMEDOUT, "The connection has been dropped because of a network failure."},
    {ECONNREFUSED, "Connection refused"},
    {EINPROGRESS, "Operation now in progress"},
};

// Kept apart from the receive errors because the same code means something else here: EINVAL
// concerns the name or the initial value, not the socket.
const Explanations kSemaphoreErrors = {
    {ENOENT,
     "Either the manager for named semaphores (mqueue, if procnto isn't managing them) isn't running, or the sem_name "
     "argument doesn't exist and you didn't specify O_CREAT in oflags."},
    {EINTR, "The call was interrupted by a signal."},
    {EACCES,
     "Either the named semaphore exists and you don't have permission to access it, or you're trying to create a new "
     "semaphore and you don't have permission."},
    {EEXIST, "You specified O_CREAT and O_EXCL in oflags, but the semaphore already exists."},
    {EINVAL, "The sem_name argument is invalid or, when creating a semaphore, value is greater than SEM_VALUE_MAX. "},
    {ENFILE, "The system ran out of resources and couldn't open the semaphore."},
    {EMFILE, "The process is using too many files or semaphores. "},
    {ENOSPC, "There's insufficient space to create a new named semaphore. "},
    {ENAMETOOLONG, "The sem_name argument is longer than (NAME_MAX - 8). "},
    {ENOSYS, "The sem_open() function isn't implemented for the filesystem specified in sem_name. "},
    {ELOOP, "Too many levels of symbolic links or prefixes. "},
};

}  // namespace

// Needs no GameServer object, so other receivers can use it too. ECONNRESET traces its
// explanation; EPIPE has no entry and traces its number.
void GameServer::checkRecvErrno() {
    if (const auto known = kReceiveErrors.find(errno); known != kReceiveErrors.end()) {
        engine::trace("%s", known->second);
    } else {
        engine::trace("Errno %d", errno);
    }
}

// The name and the detail only go into the text and do not affect the lookup. For EEXIST, a name
// "a" and a detail "b" give "<a>", the explanation and then "(b)".
void GameServer::checkSemaphoreCreation(const char* name, const char* detail) {
    if (const auto known = kSemaphoreErrors.find(errno); known != kSemaphoreErrors.end()) {
        engine::trace("<%s> %s(%s)", name, known->second, detail);
    } else {
        engine::trace("<%s> errno = %d (%s)", name, errno, detail);
    }
}
