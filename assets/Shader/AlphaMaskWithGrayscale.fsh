// Grayscale.fsh, cut out by the mask's alpha. The colour of a masked sprite is no tint, so only its opacity counts.
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;

const vec3 kLuminance = vec3(0.299, 0.587, 0.114);

void main() {
    vec4 texel = texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord).a;
    gl_FragColor = vec4(vec3(dot(texel.rgb, kLuminance)), texel.a) * v_color.a;
}
