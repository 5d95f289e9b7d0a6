varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

const vec3 kLuminance = vec3(0.299, 0.587, 0.114);
const vec3 kSepia = vec3(1.2, 1.0, 0.8);

void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    float gray = dot(v_color.rgb * texel.rgb, kLuminance);
    gl_FragColor = vec4(mix(texel.rgb, gray * kSepia, 0.75), texel.a) * v_color;
}
