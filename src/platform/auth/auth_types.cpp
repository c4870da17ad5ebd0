// Names of the authentication vocabulary.
#include "platform/auth/auth_types.h"

namespace platform {

std::string_view ToString(IdentityProvider provider) {
    switch (provider) {
        case IdentityProvider::Email: return "Email";
        case IdentityProvider::Google: return "Google";
        case IdentityProvider::Apple: return "Apple";
    }
    return "Unknown";
}

std::optional<IdentityProvider> IdentityProviderFromString(std::string_view text) {
    for (IdentityProvider p : {IdentityProvider::Email, IdentityProvider::Google, IdentityProvider::Apple}) {
        if (ToString(p) == text) return p;
    }
    return std::nullopt;
}

std::string_view ToString(AuthError error) {
    switch (error) {
        case AuthError::None: return "None";
        case AuthError::Failure: return "Failure";
        case AuthError::InvalidCredential: return "InvalidCredential";
        case AuthError::InvalidEmail: return "InvalidEmail";
        case AuthError::WrongPassword: return "WrongPassword";
        case AuthError::UserNotFound: return "UserNotFound";
        case AuthError::NetworkRequestFailed: return "NetworkRequestFailed";
        case AuthError::UserTokenExpired: return "UserTokenExpired";
        case AuthError::InvalidUserToken: return "InvalidUserToken";
        case AuthError::OperationNotAllowed: return "OperationNotAllowed";
        case AuthError::NoSignedInUser: return "NoSignedInUser";
    }
    return "Unknown";
}

}  // namespace platform
