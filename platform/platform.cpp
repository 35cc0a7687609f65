// The platform layers are added to this library one by one; this file keeps
// the library non-empty until the first of them lands.
namespace Platform {
int LayerVersion()
{
    return 1;
}
}
