// Saturation.fsh, cut out by the mask's alpha.
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;

const vec3 kLuminance = vec3(0.299, 0.587, 0.114);

void main() {
    vec4 texel = texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord).a;
    vec3 control = v_color.rgb / max(v_color.a, 0.004);
    float saturation = min(control.g * 255.0 / 127.0, 1.0);
    float brightness = mix(0.5, 1.0, control.b);
    vec3 color = mix(vec3(dot(texel.rgb, kLuminance)), texel.rgb, saturation);
    gl_FragColor = vec4(color * brightness, texel.a) * v_color.a;
}
